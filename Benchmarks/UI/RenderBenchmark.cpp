// Time per 1280 x 720 output frame of a player-like scene, in the situations a host meets:
// a new video frame under an unchanged overlay (the common case), a new frame with a changed
// overlay (a time label ticking), a structural change, a fade, a cold frame (every cache
// dropped, the images' bitmaps included), the first frame of a freshly built scene, and the
// layout of the tree.
// Each benchmark reports the median and the 95th percentile of the per-frame times.

#include "Core/Dispatch/MainQueue.h"
#include "Platform/UI/Controls/Label.h"
#include "Platform/UI/Render/Renderer.h"
#include "SampleScene.h"

#include "FrameTimes.h"
#include "QuickMode.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace zuvo::ui;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;

/// Scale 1: the scene is 1280 x 720 points; scale 2: 640 x 360 points drawn at two pixels each.
struct Setup {
    explicit Setup(double scale) : renderer(scale) {
        scene = sample::makeSkinScene({kWidth / scale, kHeight / scale}, ZUVO_BENCH_IMAGES_DIR, false);
        for (int i = 0; i < 4; ++i) frames.push_back(sample::makeVideoFrame(kWidth, kHeight, i));
        pushFrame(0);
        renderer.render(*scene.window);
        for (auto& v : scene.views)
            if (auto label = std::dynamic_pointer_cast<Label>(v); label && label->text().find('/') != std::string::npos)
                timeLabel = label.get();
    }
    void pushFrame(int i) { scene.video->setVideoFrame(kWidth, kHeight, kWidth * 4, frames[i % frames.size()].data()); }

    sample::SkinScene scene;
    Renderer renderer;
    std::vector<std::vector<std::uint8_t>> frames;
    Label* timeLabel = nullptr;
};

using zuvo::bench::reportFrameTimes;
using zuvo::bench::timedFrames;

void BM_NewVideoFrameUnderCachedOverlay(benchmark::State& state) {
    Setup s(double(state.range(0)));
    int i = 0;
    timedFrames(state, [&] {
        s.pushFrame(++i);  // normally on the media thread; counted here as well
        benchmark::DoNotOptimize(s.renderer.render(*s.scene.window).data());
    });
}

/// The baseline: the same video frames with every view of the overlay hidden.
void BM_VideoAlone(benchmark::State& state) {
    Setup s(double(state.range(0)));
    for (auto& v : s.scene.window->subviews()) v->setHidden(true);
    int i = 0;
    timedFrames(state, [&] {
        s.pushFrame(++i);
        benchmark::DoNotOptimize(s.renderer.render(*s.scene.window).data());
    });
}

void BM_CompositeOnly(benchmark::State& state) {
    Setup s(double(state.range(0)));
    int i = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        s.pushFrame(++i);
        state.ResumeTiming();
        auto start = Clock::now();
        benchmark::DoNotOptimize(s.renderer.render(*s.scene.window).data());
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    reportFrameTimes(state, ms);
}

void BM_NewVideoFrameAndChangedOverlay(benchmark::State& state) {
    Setup s(double(state.range(0)));
    int i = 0;
    timedFrames(state, [&] {
        s.pushFrame(++i);
        if (s.timeLabel) s.timeLabel->setText("0:07:" + std::to_string(10 + i % 50) + " / 1:02:05");
        benchmark::DoNotOptimize(s.renderer.render(*s.scene.window).data());
    });
}

/// A change of geometry, hierarchy or opacity: the planes are redrawn from the layers'
/// cached bitmaps.
void BM_StructuralChange(benchmark::State& state) {
    Setup s(double(state.range(0)));
    int i = 0;
    timedFrames(state, [&] {
        s.pushFrame(++i);
        s.renderer.invalidate();
        benchmark::DoNotOptimize(s.renderer.render(*s.scene.window).data());
    });
}

/// Every layer drawn anew: text laid out, artwork rasterised (the images' own bitmaps dropped
/// too), gradients computed.
void BM_ColdFrame(benchmark::State& state) {
    Setup s(double(state.range(0)));
    int i = 0;
    timedFrames(state, [&] {
        s.pushFrame(++i);
        s.renderer.purgeCaches();
        for (const auto& image : s.scene.images)
            if (image) image->purgeRaster();
        benchmark::DoNotOptimize(s.renderer.render(*s.scene.window).data());
    });
}

/// The first frame of a scene built and laid out just before (its images newly loaded), with
/// the renderer that drew the previous scene: every layer's content is drawn and every SVG
/// rasterised for the first time. The building and layout are not timed here; they are
/// BM_BuildAndFirstLayout's.
void BM_FreshSceneFirstFrame(benchmark::State& state) {
    const double scale = double(state.range(0));
    Setup s(scale);
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.scene = sample::makeSkinScene({kWidth / scale, kHeight / scale}, ZUVO_BENCH_IMAGES_DIR, false);
        s.scene.window->layoutIfNeeded();
        s.pushFrame(++i);
        state.ResumeTiming();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(s.renderer.render(*s.scene.window).data());
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    reportFrameTimes(state, ms);
}

/// A frame in the middle of a fade of all the controls (each drawn as a translucent group).
void BM_FadeFrame(benchmark::State& state) {
    Setup s(double(state.range(0)));
    View::animate(1.0e6, 0, AnimationCurve::easeIn, [&] {
        for (auto& v : s.scene.window->subviews()) v->setAlpha(0);
    });
    int i = 0;
    timedFrames(state, [&] {
        s.pushFrame(++i);
        benchmark::DoNotOptimize(s.renderer.render(*s.scene.window).data());
    });
}

void BM_VideoFrameConversion(benchmark::State& state) {
    Setup s(1);
    int i = 0;
    timedFrames(state, [&] { s.pushFrame(++i); });
}

void BM_LayoutAfterChange(benchmark::State& state) {
    Setup s(double(state.range(0)));
    // Resizing the window changes every constraint-placed frame.
    int i = 0;
    timedFrames(state, [&] {
        double w = kWidth / double(state.range(0)) - (++i % 2);
        s.scene.window->setFrame({0, 0, w, kHeight / double(state.range(0))});
        s.scene.window->layoutIfNeeded();
    });
}

void BM_BuildAndFirstLayout(benchmark::State& state) {
    timedFrames(state, [&] {
        auto scene = sample::makeSkinScene({kWidth / 2.0, kHeight / 2.0}, ZUVO_BENCH_IMAGES_DIR, false);
        scene.window->layoutIfNeeded();
        benchmark::DoNotOptimize(scene.views.size());
    });
}

BENCHMARK(BM_VideoAlone)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(1));
BENCHMARK(BM_NewVideoFrameUnderCachedOverlay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));
BENCHMARK(BM_CompositeOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));
BENCHMARK(BM_NewVideoFrameAndChangedOverlay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));
BENCHMARK(BM_StructuralChange)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));
BENCHMARK(BM_ColdFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));
BENCHMARK(BM_FreshSceneFirstFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));
BENCHMARK(BM_FadeFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));
BENCHMARK(BM_VideoFrameConversion)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(1));
BENCHMARK(BM_LayoutAfterChange)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(1));
BENCHMARK(BM_BuildAndFirstLayout)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(1));

}  // namespace

int main(int argc, char** argv) {
    // Animations read the main loop's clock: this thread is the main thread, on the wall clock.
    zuvo::dispatch::MainQueue::installOrAdopt();
    // Every frame has a budget of 2 ms on one core, the layout one of 4 ms; the frames are set
    // beside the same video without the overlay.
    using zuvo::bench::Goal;
    const std::pair<const char*, const char*> frames[] = {
        {"BM_NewVideoFrameUnderCachedOverlay", "frame, overlay unchanged"},
        {"BM_NewVideoFrameAndChangedOverlay", "frame, label changed"},
        {"BM_StructuralChange", "frame, geometry changed"},
        {"BM_FadeFrame", "frame in a fade"},
        {"BM_ColdFrame", "cold frame"},
        {"BM_FreshSceneFirstFrame", "first frame of a fresh scene"}};
    std::vector<zuvo::bench::RatioReporter::Pair> pairs;
    for (const auto& [arg, scale] : {std::pair{"1", "scale 1"}, std::pair{"2", "scale 2"}}) {
        for (const auto& [benchmark, what] : frames)
            pairs.push_back({.label = std::string(what) + ", " + scale, .subject = std::string(benchmark) + "/" + arg,
                             .baseline = std::string("BM_VideoAlone/") + arg, .counter = "median_ms",
                             .goal = Goal::subjectBelow(2), .baselineName = "video alone", .unit = "ms"});
        pairs.push_back({.label = std::string("layout after a resize, ") + scale,
                         .subject = std::string("BM_LayoutAfterChange/") + arg, .counter = "median_ms",
                         .goal = Goal::subjectBelow(4), .unit = "ms"});
    }
    return zuvo::bench::runWithRatios(argc, argv, pairs);
}
