// The HLS engine against a bare playbin3 given the same master URL, in the same process (so on
// the same libsoup), on the three-quality sample from a local HTTP server: load to the first
// `playing` report and to the first rendered frame (the engine downloads and parses the master
// itself first, then plays it from memory), an accurate seek (from a settled pipeline, and soon
// after another seek landed), and `select(quality:)` to the first
// frame of the new variant at the same position (the engine reloads and seeks back, as the
// content player does) against a bare playbin3 reloaded with the variant's playlist and seeked.
#include "GstBenchSupport.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"
#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"
#include "QuickMode.h"
#include "RatioReporter.h"

#include <atomic>
#include <cmath>

namespace {

using namespace zuvo::bench;
using zuvo::TechState;

const char* const masterPath = "hls/master.m3u8";
const double seekTargets[] = {23, 6, 41, 2, 9, 17, 5, 33};
/// For the seek that follows another closely: fractional targets, as a scrubbing viewer gives.
const double closeSeekTargets[] = {23.5, 6.28, 41.04, 2.2, 8.8, 17.36, 5.12, 33.0};
/// How soon after the previous seek landed the close seek is asked for: within the engine's
/// 0.3 s settle time after a landed seek, so the engine holds it back until the downloads settle.
constexpr double closeSeekGap = 0.1;
/// The variants of the sample: bandwidth and picture width.
const std::pair<std::int64_t, int> variants[] = {{510988, 640}, {840988, 854}, {1610988, 1280}};

/// Keeps the states an engine reports.
class Watch final : public zuvo::TechDelegate {
public:
    void didChangeState(const TechState& state) override { last = state; }
    void didChangeTime(double) override {}
    void didChangePlaybackType(zuvo::TechPlayableType) override {}
    void didChangeVolume(float) override {}
    void didChangeQuality(const zuvo::TechQualityPtr&) override {}
    void didChangeQualities(const std::vector<zuvo::TechQualityPtr>&) override {}

    TechState last = TechState::idle();
};

/// An engine loading the sample, with the arrival of its frames.
struct Engine {
    std::shared_ptr<zuvo::ZuvoHlsTech> tech = zuvo::ZuvoHlsTech::create();
    std::shared_ptr<Watch> watch = std::make_shared<Watch>();
    std::mutex mutex;
    /// Arrival, width and presentation time of each frame.
    std::vector<std::tuple<Clock::time_point, int, double>> frames;
    zuvo::AnyCancellable observer;

    Engine() {
        tech->setDelegate(watch);
        auto layer = tech->layer();
        observer = layer->observeFrames([this, layer](std::uint64_t) {
            auto frame = layer->latestFrame();
            if (!frame) return;
            std::lock_guard lock(mutex);
            frames.emplace_back(Clock::now(), frame->width, frame->presentationTime.seconds());
        });
        tech->load(*zuvo::Url::fromString(server().url(masterPath)), true, {10000, 10000});
    }
    ~Engine() {
        observer.cancel();
        tech.reset();
        settle();
    }

    bool waitFor(const TechState& state) {
        return mainLoop()->runUntil([&] { return watch->last == state; }, 10);
    }
    /// The first frame after `since` of `width` (0: any) at or after `position`.
    std::optional<Clock::time_point> frameAfter(Clock::time_point since, int width = 0, double position = 0) {
        std::lock_guard lock(mutex);
        for (auto& [at, w, pts] : frames) {
            if (at >= since && (width == 0 || w == width) && !(pts < position - 0.05)) return at;
        }
        return std::nullopt;
    }
    bool seek(double to) {
        std::optional<bool> done;
        tech->seek(to, [&](bool finished) { done = finished; });
        return mainLoop()->runUntil([&] { return done.has_value(); }, 10) && *done;
    }
};

/// Load, wait for `ready`, play (as the content player does with autostart): seconds to the
/// `playing` report and to the first frame, or -1.
std::pair<double, double> loadThroughEngine() {
    auto start = Clock::now();
    Engine engine;
    if (!engine.waitFor(TechState::ready(std::nullopt))) return {-1, -1};
    engine.tech->play();
    if (!engine.waitFor(TechState::playing())) return {-1, -1};
    double playing = seconds(Clock::now() - start);
    std::optional<Clock::time_point> frame;
    if (!mainLoop()->runUntil([&] { return (frame = engine.frameAfter(start)).has_value(); }, 10)) return {-1, -1};
    return {playing, seconds(*frame - start)};
}

void LoadToPlaying(benchmark::State& state) {
    Pairs playing("playing"), frame("frame");
    auto uri = server().url(masterPath);
    bool engineFirst = true;
    for (auto _ : state) {
        std::pair<double, double> engine;
        double bare;
        if (engineFirst) {
            engine = loadThroughEngine();
            bare = firstFrameBare("playbin3", uri);
        } else {
            bare = firstFrameBare("playbin3", uri);
            engine = loadThroughEngine();
        }
        engineFirst = !engineFirst;
        if (engine.first < 0 || engine.second < 0 || bare < 0) {
            state.SkipWithError("no frame");
            break;
        }
        playing.add(engine.first, bare);
        frame.add(engine.second, bare);
        state.SetIterationTime(engine.second);
    }
    playing.report(state);
    frame.report(state);
}

/// Pairs an engine seek, timed by `timedEngineSeek(engine, target, previousTarget)` (seconds,
/// or -1 when it did not land), with a bare playbin3's seek to the same target, once per
/// iteration over `targets`.
template <std::size_t count, class TimedEngineSeek>
void seekPairs(benchmark::State& state, const double (&targets)[count], TimedEngineSeek timedEngineSeek) {
    Engine engine;
    BarePipeline bare("playbin3", server().url(masterPath));
    bare.setState(GST_STATE_PAUSED);
    const bool ready = bare.waitForAsyncDone() && engine.waitFor(TechState::ready(std::nullopt));
    Pairs pairs("engine");
    std::size_t next = 0;
    for (auto _ : state) {
        if (!ready) {
            state.SkipWithError("not ready");
            break;
        }
        const double target = targets[next % count];
        const double engineTime = timedEngineSeek(engine, target, targets[(next + count - 1) % count]);
        ++next;
        // Each bare seek starts from a settled demuxer (see the media benchmark).
        mainLoop()->runFor(0.25);
        const auto start = Clock::now();
        const bool bareLanded = bare.seek(target) && bare.waitForAsyncDone();
        const double bareTime = bareLanded ? seconds(Clock::now() - start) : -1;
        if (!pairs.record(state, engineTime, bareTime, "seek did not complete")) break;
    }
    pairs.report(state);
}

/// Seconds until `engine` lands on `target`, or -1.
double timedSeek(Engine& engine, double target) {
    const auto start = Clock::now();
    return engine.seek(target) ? seconds(Clock::now() - start) : -1;
}

/// An accurate seek from a settled engine.
void AccurateSeek(benchmark::State& state) {
    seekPairs(state, seekTargets, [](Engine& engine, double target, double) {
        mainLoop()->runFor(0.25);
        return timedSeek(engine, target);
    });
}

/// An accurate seek asked for `closeSeekGap` after the previous one landed (the engine spaces
/// it), against the bare playbin3's seek from a settled pipeline: a bare playbin3 sought that
/// soon may abort the process in hlsdemux2, which is what the spacing prevents.
void CloseAccurateSeek(benchmark::State& state) {
    seekPairs(state, closeSeekTargets, [](Engine& engine, double target, double previous) {
        mainLoop()->runFor(0.25);
        if (!engine.seek(previous)) return -1.0;
        mainLoop()->runFor(closeSeekGap);
        return timedSeek(engine, target);
    });
}

/// A bare playbin3 reloaded with a variant's playlist and seeked to `position`: seconds until
/// the seek's preroll, or -1.
double reloadBare(int variant, double position) {
    auto start = Clock::now();
    BarePipeline pipeline("playbin3", server().url("hls/v" + std::to_string(variant) + "/index.m3u8"));
    pipeline.setState(GST_STATE_PAUSED);
    if (!pipeline.waitForAsyncDone() || !pipeline.seek(position) || !pipeline.waitForAsyncDone()) return -1;
    return seconds(Clock::now() - start);
}

void SelectQuality(benchmark::State& state) {
    Engine engine;
    bool ready = engine.waitFor(TechState::ready(std::nullopt));
    if (ready) {
        engine.tech->play();
        ready = engine.waitFor(TechState::playing());
    }
    Pairs pairs("switch");
    int next = 0;
    for (auto _ : state) {
        if (!ready) {
            state.SkipWithError("not playing");
            break;
        }
        mainLoop()->runFor(0.5);
        auto [bandwidth, width] = variants[next % 3];
        zuvo::HlsTechQualityPtr quality;
        for (auto& q : engine.tech->availableQualities()) {
            if (q->bandwidth() == bandwidth) quality = q;
        }
        double position = engine.tech->currentTime();
        auto start = Clock::now();
        engine.tech->select(quality);
        bool switched = engine.waitFor(TechState::ready(std::nullopt)) && engine.seek(position);
        std::optional<Clock::time_point> frame;
        switched = switched && mainLoop()->runUntil([&] {
            return (frame = engine.frameAfter(start, width, std::ceil(position))).has_value();
        }, 10);
        double engineTime = switched ? seconds(*frame - start) : -1;
        engine.tech->play();
        engine.waitFor(TechState::playing());
        double bareTime = reloadBare(next % 3, std::ceil(position));
        ++next;
        if (!pairs.record(state, engineTime, bareTime, "no frame of the new variant")) break;
    }
    pairs.report(state);
}

BENCHMARK(LoadToPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations(20));
BENCHMARK(AccurateSeek)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations(16));
BENCHMARK(CloseAccurateSeek)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations(16));
BENCHMARK(SelectQuality)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations(12));

/// The paired medians against the bare playbin3; the quality switch has a time budget of its own.
std::vector<RatioReporter::Pair> ratios() {
    auto pair = [](std::string label, std::string run, std::string subject, std::string baselineName, Goal goal) {
        return RatioReporter::Pair{.label = std::move(label), .subject = run, .baseline = run,
                                   .counter = std::move(subject) + "_ms", .goal = goal,
                                   .baselineName = std::move(baselineName), .baselineCounter = "bare_ms", .unit = "ms"};
    };
    return {pair("load to playing report", "LoadToPlaying", "playing", "bare playbin3 frame", Goal::ratioAtMost(1.15)),
            pair("load to first frame", "LoadToPlaying", "frame", "bare playbin3 frame", Goal::ratioAtMost(1.15)),
            pair("accurate seek", "AccurateSeek", "engine", "bare playbin3", Goal::ratioAtMost(1.15)),
            // The engine holds the seek back for the rest of its 0.3 s settle time; the budget is
            // that wait and a seek.
            pair("accurate seek 0.1 s after another landed", "CloseAccurateSeek", "engine", "bare playbin3, settled",
                 Goal::subjectBelow(500)),
            pair("quality switch to new frame", "SelectQuality", "switch", "bare playbin3 reload", Goal::subjectBelow(300))};
}

}  // namespace

int main(int argc, char** argv) {
    zuvo::media::gst::ensureInitialized();
    mainLoop();
    server();
    // The ratios are the "<subject>/bare" columns: medians of paired measurements.
    return zuvo::bench::runWithRatios(argc, argv, ratios());
}
