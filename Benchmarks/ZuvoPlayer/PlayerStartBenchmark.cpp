// Start-up through the whole kit: `loadProvider` with a `ZuvoProvider` (content service, master
// playlist, HLS engine, media layer) until the first rendered frame, against a bare playbin3 on
// the same master playlist, both from the same local HTTP server, measured in pairs. The kit's
// side includes the content request and its own master request, which the bare pipeline does
// not make. One pair runs unmeasured first: the first pipeline of a process loads GStreamer's
// plugins (about 60 ms), which would otherwise fall on whichever side comes first. A run takes
// 15 to 60 ms depending on the machine's load, so 40 pairs keep the medians steady.
//
// Where the kit's time goes on a quiet machine (2027-01-04, bare 12 to 18 ms): the content
// request 0.3 ms (1 ms while the test server still compressed its answer, see LocalMediaServer),
// the master request 0.2 to 0.3 ms, the engine's steps from the master to the pipeline's start
// about 0.5 ms (making the pipeline, which the bare side does too, included), the preroll frame
// to the layer 0.3 ms; from its start to the preroll the pipeline takes as long as the bare one.
// Ratios in nine runs each, old and new kit taking turns: 1.02 to 1.09 (median 1.07) before
// that and the main loop's lost wake-up were mended, 0.99 to 1.10 (median 1.03) after.
#include "GstBenchSupport.h"
#include "QuickMode.h"
#include "RatioReporter.h"
#include "Packages/ZuvoProvider/ZuvoProvider.h"
#include "Platform/Media/PlayerLayer.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"

#include <atomic>

namespace {

using namespace zuvo::bench;

const char* const hash = "sample";

/// The content service's answer for the sample, on the media server.
void answerContent() {
    server().answerJson(std::string("/play/opt/") + hash,
                        R"({"playback": [{"streamType": "vod", "streamUrl": ")" + server().url("hls/master.m3u8") +
                            R"(", "isLive": false, "isVideo": true, "isAudio": false}], "stat": [], "subtitle": []})");
}

/// A fresh player loads the sample by hash; the seconds until its video layer shows a frame.
double firstFrameThroughKit() {
    auto start = Clock::now();
    auto player = zuvo::ZuvoPlayer::create(zuvo::ZuvoPlayerSettings(false));
    player->loadProvider(std::make_shared<zuvo::ZuvoProvider>(hash, std::nullopt, server().origin() + "/play/opt/"),
                         zuvo::PlayerTimeouts(5000, 3000), true, 0);
    std::atomic<bool> shown{false};
    Clock::time_point shownAt;
    zuvo::AnyCancellable observer;
    bool observing = false;
    // The video layer is attached when the provider's answer is carried out on the main queue,
    // long before the first frame; the observer is attached right after that.
    bool ok = mainLoop()->runUntil(
        [&] {
            if (!observing && !player->layer()->sublayers().empty()) {
                observing = true;
                auto layer = std::dynamic_pointer_cast<zuvo::media::PlayerLayer>(player->layer()->sublayers()[0]);
                if (!layer) return true;
                observer = layer->observeFrames([&](std::uint64_t) {
                    if (!shown.exchange(true)) shownAt = Clock::now();
                });
            }
            return shown.load();
        },
        10);
    observer.cancel();
    player.reset();
    settle();
    return ok && shown ? seconds(shownAt - start) : -1;
}

double firstFrameThroughBarePlaybin3() { return firstFrameBare("playbin3", server().url("hls/master.m3u8")); }

void PlayerStart(benchmark::State& state) {
    firstFrameThroughKit();
    firstFrameThroughBarePlaybin3();
    firstFramePairs(state, firstFrameThroughKit, firstFrameThroughBarePlaybin3, "kit");
}

BENCHMARK(PlayerStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations(40));

}  // namespace

int main(int argc, char** argv) {
    zuvo::media::gst::ensureInitialized();
    mainLoop();
    answerContent();
    // The ratio is in the "kit/bare" column (medians of paired measurements).
    return zuvo::bench::runWithRatios(
        argc, argv,
        {{.label = "loadProvider to first frame", .subject = "PlayerStart", .baseline = "PlayerStart", .counter = "kit_ms",
          .goal = zuvo::bench::Goal::ratioAtMost(1.10), .baselineName = "bare playbin3", .baselineCounter = "bare_ms",
          .unit = "ms"}});
}
