// Load to the first rendered frame through each file engine (created, loaded, played once ready,
// as the content player does) against a bare playbin on the same file in the same run, from disk
// and over local HTTP; and the looping engine's gap at the loop point: the interval between the
// last frame of one pass and the first of the next, against the file's frame interval.
#include "AutostartDelegate.h"
#include "GstBenchSupport.h"
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "QuickMode.h"
#include "RatioReporter.h"

#include <atomic>
#include <cstdio>

namespace {

using namespace zuvo::bench;

const char* const transports[] = {"file", "http"};

std::string uriOf(const std::string& path, int transport) {
    return transport == 0 ? zuvo::Url::fileUrl(std::string(ZUVO_SAMPLE_MEDIA_DIR) + "/" + path).absoluteString()
                          : server().url(path);
}

template <class Engine>
struct Playing {
    std::shared_ptr<Engine> engine = Engine::create();
    std::shared_ptr<AutostartDelegate> delegate = std::make_shared<AutostartDelegate>(engine);
    std::shared_ptr<zuvo::media::PlayerLayer> layer =
        std::static_pointer_cast<zuvo::media::PlayerLayer>(engine->layer());

    explicit Playing(const std::string& uri) {
        engine->setDelegate(delegate);
        engine->load(*zuvo::Url::fromString(uri));
    }
    ~Playing() {
        engine.reset();
        layer.reset();
        settle();
    }
};

template <class Engine>
double firstFrameThroughEngine(const std::string& uri) {
    std::atomic<bool> shown{false};
    Clock::time_point shownAt;
    auto start = Clock::now();
    Playing<Engine> playing(uri);
    auto observer = playing.layer->observeFrames([&](std::uint64_t) {
        if (!shown.exchange(true)) shownAt = Clock::now();
    });
    if (!mainLoop()->runUntil([&] { return shown.load() || playing.delegate->failed; }, 10) || !shown) return -1;
    observer.cancel();
    return seconds(shownAt - start);
}

template <class Engine>
void FirstFrame(benchmark::State& state) {
    auto uri = uriOf("mp4/short.mp4", static_cast<int>(state.range(0)));
    firstFramePairs(state, [&] { return firstFrameThroughEngine<Engine>(uri); },
                    [&] { return firstFrameBare("playbin", uri); }, "engine");
}

/// Frames shown by the layer: arrival time and presentation time.
struct FrameLog {
    std::mutex mutex;
    std::vector<std::pair<Clock::time_point, double>> frames;
};

/// The interval at each loop point (a frame whose presentation time goes back), and the median
/// interval between frames elsewhere.
struct LoopGaps {
    std::vector<double> gaps;
    double frameInterval = 0;
};

LoopGaps loopGaps(const std::vector<std::pair<Clock::time_point, double>>& frames) {
    LoopGaps result;
    std::vector<double> others;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        double interval = seconds(frames[i].first - frames[i - 1].first);
        (frames[i].second < frames[i - 1].second ? result.gaps : others).push_back(interval);
    }
    result.frameInterval = Pairs::median(others);
    return result;
}

void LoopGap(benchmark::State& state) {
    const int loops = quickMode() ? 2 : 12;
    auto uri = uriOf("mp4/loop.mp4", static_cast<int>(state.range(0)));
    LoopGaps gaps;
    for (auto _ : state) {
        FrameLog log;
        Playing<zuvo::ZuvoMP4LoopTech> playing(uri);
        auto layer = playing.layer;
        auto observer = layer->observeFrames([&log, layer](std::uint64_t) {
            auto frame = layer->latestFrame();
            if (!frame) return;
            std::lock_guard lock(log.mutex);
            log.frames.emplace_back(Clock::now(), frame->presentationTime.seconds());
        });
        auto start = Clock::now();
        bool looped = mainLoop()->runUntil(
            [&] { return playing.engine->looper() && playing.engine->looper()->loopCount() >= loops; }, 60);
        mainLoop()->runFor(0.2);
        observer.cancel();
        state.SetIterationTime(seconds(Clock::now() - start));
        if (!looped) {
            state.SkipWithError("the clip did not loop");
            break;
        }
        std::lock_guard lock(log.mutex);
        gaps = loopGaps(log.frames);
    }
    std::sort(gaps.gaps.begin(), gaps.gaps.end());
    if (gaps.gaps.empty() || gaps.frameInterval <= 0) return;
    state.counters["loops"] = static_cast<double>(gaps.gaps.size());
    state.counters["frame_ms"] = gaps.frameInterval * 1000;
    state.counters["gap_min_ms"] = gaps.gaps.front() * 1000;
    state.counters["gap_median_ms"] = Pairs::median(gaps.gaps) * 1000;
    state.counters["gap_max_ms"] = gaps.gaps.back() * 1000;
    state.counters["gap_max/frame"] = gaps.gaps.back() / gaps.frameInterval;
    std::string all;
    for (double g : gaps.gaps) all += " " + std::to_string(static_cast<int>(g * 1000 + 0.5));
    std::printf("loop gaps over %s (ms, sorted):%s\n", transports[state.range(0)], all.c_str());
}

void transportsArg(benchmark::internal::Benchmark* b) {
    b->ArgName("transport")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(FirstFrame, zuvo::ZuvoMP4Tech)->Apply(transportsArg)->Iterations(iterations(20));
BENCHMARK_TEMPLATE(FirstFrame, zuvo::ZuvoMP4LoopTech)->Apply(transportsArg)->Iterations(iterations(20));
BENCHMARK(LoopGap)->Apply(transportsArg)->Iterations(1);

/// Each engine's start against the bare playbin, and the largest loop gap against the frame
/// interval, per transport.
std::vector<RatioReporter::Pair> ratios() {
    const std::pair<const char*, const char*> engines[] = {{"zuvo::ZuvoMP4Tech", "MP4 engine"},
                                                           {"zuvo::ZuvoMP4LoopTech", "MP4 loop engine"}};
    std::vector<RatioReporter::Pair> pairs;
    for (int transport = 0; transport < 2; ++transport) {
        const std::string arg = std::string("/transport:") + std::to_string(transport);
        for (const auto& [type, name] : engines) {
            const std::string run = std::string("FirstFrame<") + type + ">" + arg;
            pairs.push_back({.label = std::string(name) + " first frame, " + transports[transport], .subject = run,
                             .baseline = run, .counter = "engine_ms", .goal = Goal::ratioAtMost(1.15),
                             .baselineName = "bare playbin", .baselineCounter = "bare_ms", .unit = "ms"});
        }
        pairs.push_back({.label = std::string("largest loop gap, ") + transports[transport], .subject = "LoopGap" + arg,
                         .baseline = "LoopGap" + arg, .counter = "gap_max_ms", .goal = Goal::ratioAtMost(1),
                         .baselineName = "frame interval", .baselineCounter = "frame_ms", .unit = "ms"});
    }
    return pairs;
}

}  // namespace

int main(int argc, char** argv) {
    zuvo::media::gst::ensureInitialized();
    mainLoop();
    server();
    // Transport 0: the file from disk; 1: over HTTP on 127.0.0.1. The start ratios are in the
    // "engine/bare" column (medians of paired measurements); the loop gaps in "gap_*".
    return zuvo::bench::runWithRatios(argc, argv, ratios());
}
