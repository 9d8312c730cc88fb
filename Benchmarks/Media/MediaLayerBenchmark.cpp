// Time to the first frame (through a player alone, and through the engines' way in: the asset's
// keys, then an item, then play) and time for an accurate seek through the media layer (player,
// item, player layer), against a bare GStreamer pipeline of the same element (playbin3 for HLS,
// playbin for MP4) with the same sinks, on the same stream from a local HTTP server. Seeks come
// as two cases: single seeks, which no spacing rule touches, and rapid HLS seeks, 250 ms apart,
// which the layer holds until the previous one has settled (the bare pipeline waits as long).
#include "GstBenchSupport.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/Gst/GstPlayerBackend.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerLayer.h"
#include "QuickMode.h"
#include "RatioReporter.h"

#include <atomic>
#include <cmath>

namespace {

using namespace zuvo::bench;
using zuvo::media::Time;

const char* const streams[] = {"hls/v1/index.m3u8", "mp4/short.mp4"};
const char* const elements[] = {"playbin3", "playbin"};
const double seekTargets[] = {23.5, 6.28, 41.04, 2.2, 8.8, 17.36, 5.12, 33.0};

/// The spacing of rapid seeks.
constexpr double rapidSeekSpacing = 0.25;

// One measurement of each kind ----------------------------------------------------------------

/// Plays `player` through a layer and waits for its first shown frame; the seconds since
/// `start`, or -1. Releases the player and lets its pipeline stop.
double untilFirstFrame(std::shared_ptr<zuvo::media::Player> player, Clock::time_point start) {
    std::atomic<bool> shown{false};
    Clock::time_point shownAt;
    auto layer = zuvo::media::PlayerLayer::create(player);
    auto observer = layer->observeFrames([&](std::uint64_t) {
        if (!shown.exchange(true)) shownAt = Clock::now();
    });
    player->play();
    bool ok = mainLoop()->runUntil([&] { return shown.load(); }, 10);
    observer.cancel();
    layer.reset();
    player.reset();
    settle();
    return ok ? seconds(shownAt - start) : -1;
}

double firstFrameThroughLayer(const zuvo::Url& url) {
    auto start = Clock::now();
    return untilFirstFrame(zuvo::media::Player::create(url), start);
}

/// The engines' way in: the asset's keys first, then an item of that asset, then play.
double firstFrameThroughAsset(const zuvo::Url& url, zuvo::media::AssetContentType type) {
    using zuvo::media::Asset;
    auto start = Clock::now();
    auto asset = Asset::create(url, type);
    bool loaded = false;
    asset->loadValuesAsynchronously({Asset::keyPlayable, Asset::keyDuration, Asset::keyCommonMetadata, Asset::keyTracks},
                                    [&] { loaded = true; });
    if (!mainLoop()->runUntil([&] { return loaded; }, 10) || !asset->isPlayable()) return -1;
    return untilFirstFrame(zuvo::media::Player::create(zuvo::media::PlayerItem::create(asset)), start);
}

double seekThroughLayer(zuvo::media::Player& player, double target) {
    std::atomic<bool> done{false};
    auto start = Clock::now();
    player.seek(Time::fromSeconds(target), Time::zero(), Time::zero(), [&](bool) { done = true; });
    if (!mainLoop()->runUntil([&] { return done.load(); }, 10)) return -1;
    return seconds(Clock::now() - start);
}

/// A seek of the bare pipeline that, when `spaced`, first waits out the layer's spacing since
/// the pipeline's last completed seek, as the layer does (time counted from the request).
double seekBare(BarePipeline& pipeline, double target, Clock::time_point spacedFrom = {}) {
    auto start = Clock::now();
    std::this_thread::sleep_until(spacedFrom);
    if (!pipeline.seek(target) || !pipeline.waitForAsyncDone()) return -1;
    return seconds(Clock::now() - start);
}

// Benchmarks: each iteration measures the layer and the bare pipeline once, in alternating
// order, so that the machine's slow and fast phases fall on both alike. The iteration time is
// the layer's; the counters give both medians and their ratio.

void FirstFrame(benchmark::State& state) {
    auto uri = server().url(streams[state.range(0)]);
    auto url = *zuvo::Url::fromString(uri);
    firstFramePairs(state, [&] { return firstFrameThroughLayer(url); },
                    [&] { return firstFrameBare(elements[state.range(0)], uri); });
}

void FirstFrameThroughAsset(benchmark::State& state) {
    auto uri = server().url(streams[state.range(0)]);
    auto url = *zuvo::Url::fromString(uri);
    auto type = state.range(0) == 0 ? zuvo::media::AssetContentType::hls : zuvo::media::AssetContentType::file;
    firstFramePairs(state, [&] { return firstFrameThroughAsset(url, type); },
                    [&] { return firstFrameBare(elements[state.range(0)], uri); });
}

/// One accurate seek of each side per pair, in alternating order, each `spacing` seconds after
/// that side's previous seek completed. Seeks 250 ms apart meet the layer's rule for HLS, which
/// holds a seek until its pipeline has settled (`hlsSeekSpacingSeconds` after the last one
/// landed) and its downloads have ended: a flushing seek that cancels a download can make
/// GStreamer 1.22's hlsdemux2 fail an assertion, bare or not. Seeks a second apart never meet it.
/// So the rapid case runs in bursts, each side seeking `burst` times in a row, where only the
/// seeks after the first of a burst count, and the bare pipeline keeps the same spacing since its
/// last landed seek (it has no view of its downloads, which the layer waits for as well).
void accurateSeeks(benchmark::State& state, int stream, double spacing, int burst) {
    auto uri = server().url(streams[stream]);
    auto player = zuvo::media::Player::create(*zuvo::Url::fromString(uri));
    auto layer = zuvo::media::PlayerLayer::create(player);
    BarePipeline bare(elements[stream], uri);
    bare.setState(GST_STATE_PAUSED);
    bool ready = bare.waitForAsyncDone() &&
                 mainLoop()->runUntil([&] { return player->currentItem()->status().value() != zuvo::media::PlayerItemStatus::unknown; }, 10);
    double duration = std::min(bare.duration(), player->currentItem()->duration().seconds());
    Pairs pairs;
    std::size_t next = 0;
    bool layerFirst = true;
    const std::chrono::duration<double> layerSpacing(burst > 1 ? zuvo::media::gst::GstPlayerBackend::hlsSeekSpacingSeconds : 0);
    auto target = [&](std::size_t i) { return std::fmod(seekTargets[i % std::size(seekTargets)], duration - 1); };
    auto layerBurst = [&](std::size_t from, std::vector<double>& times) {
        for (int i = 0; i < burst; ++i) {
            mainLoop()->runFor(spacing);
            times.push_back(seekThroughLayer(*player, target(from + i)));
        }
    };
    auto bareBurst = [&](std::size_t from, std::vector<double>& times) {
        Clock::time_point landed{};
        for (int i = 0; i < burst; ++i) {
            std::this_thread::sleep_for(std::chrono::duration<double>(spacing));
            auto spacedFrom = i > 0 ? landed + std::chrono::duration_cast<Clock::duration>(layerSpacing) : Clock::time_point{};
            times.push_back(seekBare(bare, target(from + i), spacedFrom));
            landed = Clock::now();
        }
    };
    for (auto _ : state) {
        if (!ready) {
            state.SkipWithError("not ready");
            break;
        }
        std::vector<double> layerTimes, bareTimes;
        if (layerFirst) {
            layerBurst(next, layerTimes);
            bareBurst(next, bareTimes);
        } else {
            bareBurst(next, bareTimes);
            layerBurst(next, layerTimes);
        }
        layerFirst = !layerFirst;
        next += burst;
        bool recorded = true;
        for (int i = burst > 1 ? 1 : 0; i < burst && recorded; ++i)
            recorded = pairs.record(state, layerTimes[i], bareTimes[i], "seek did not complete");
        if (!recorded) break;
    }
    pairs.report(state);
    layer.reset();
    player.reset();
    settle();
}

/// Single seeks: a second after the previous one (MP4 has no rule: 250 ms).
void AccurateSeek(benchmark::State& state) {
    const int stream = static_cast<int>(state.range(0));
    accurateSeeks(state, stream, stream == 0 ? 1.0 : rapidSeekSpacing, 1);
}

/// Rapid HLS seeks, 250 ms apart.
void RapidAccurateSeek(benchmark::State& state) { accurateSeeks(state, 0, rapidSeekSpacing, 4); }

void streamsArg(benchmark::internal::Benchmark* b) {
    b->ArgName("stream")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(FirstFrame)->Apply(streamsArg)->Iterations(iterations(32));
BENCHMARK(FirstFrameThroughAsset)->Apply(streamsArg)->Iterations(iterations(32));
BENCHMARK(AccurateSeek)->Apply(streamsArg)->Iterations(iterations(32));
BENCHMARK(RapidAccurateSeek)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations(10));

/// Each benchmark's paired medians, per stream: the layer's against the bare pipeline's.
std::vector<RatioReporter::Pair> ratios() {
    const char* const streamNames[] = {"HLS", "MP4"};
    const std::pair<const char*, const char*> rows[] = {{"FirstFrame", "first frame"},
                                                        {"FirstFrameThroughAsset", "first frame via asset keys"},
                                                        {"AccurateSeek", "accurate seek (single seeks)"}};
    std::vector<RatioReporter::Pair> pairs;
    for (const auto& [benchmark, what] : rows)
        for (int stream = 0; stream < 2; ++stream) {
            const std::string run = std::string(benchmark) + "/stream:" + std::to_string(stream);
            // The asset path is how the engines start, with their own start-up goal; the layer
            // itself may add 5 percent.
            const double goal = std::string(benchmark) == "FirstFrameThroughAsset" ? 1.15 : 1.05;
            pairs.push_back({.label = std::string(what) + ", " + streamNames[stream], .subject = run, .baseline = run,
                             .counter = "layer_ms", .goal = Goal::ratioAtMost(goal),
                             .baselineName = std::string("bare ") + elements[stream], .baselineCounter = "bare_ms",
                             .unit = "ms"});
        }
    pairs.push_back({.label = "accurate seek (rapid seeks, 250 ms apart; bare spaced as the layer), HLS", .subject = "RapidAccurateSeek",
                     .baseline = "RapidAccurateSeek", .counter = "layer_ms", .goal = Goal::ratioAtMost(1.05),
                     .baselineName = "bare playbin3", .baselineCounter = "bare_ms", .unit = "ms"});
    return pairs;
}

}  // namespace

int main(int argc, char** argv) {
    zuvo::media::gst::ensureInitialized();
    mainLoop();
    server();
    // Stream 0: HLS variant through playbin3; stream 1: MP4 through playbin. The ratios are in
    // the "layer/bare" column (medians of paired measurements).
    return zuvo::bench::runWithRatios(argc, argv, ratios());
}
