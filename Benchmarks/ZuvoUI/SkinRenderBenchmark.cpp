// Per-frame time of the playing default skin over 1280 x 720 video, in the situations a host
// meets: a new video frame with the time label changing (every second while playing), a frame
// during the show/hide fade, and the first frame after the skin is rebuilt (on `ready` or a
// view-mode change). The baseline is the same video with no skin over it. Each benchmark
// reports the median and the 95th percentile of the per-frame times.
// Argument 1: 1280 x 720 points laid out for a tablet; 2: 640 x 360 points at 2x for a phone.

#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/VirtualRunLoop.h"
#include "Packages/ZuvoUI/Common/LayoutDevice.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/ZuvoPlayerSkinView.h"
#include "Platform/UI/Render/Renderer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/VideoLayer.h"
#include "Platform/UI/Window.h"
#include "FrameTimes.h"
#include "QuickMode.h"
#include "RatioReporter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using namespace zuvo;
using Clock = std::chrono::steady_clock;

// These are pixels, not points: Setup divides them by the scale to size the window.
constexpr int kWidth = 1280, kHeight = 720;

// Makes one opaque RGBA picture whose red ramp moves with the phase, so pictures of different
// phases differ. At x = 250, phase 0 gives red 250, while phase 1 gives 258 & 0xff = 2.
std::vector<std::uint8_t> videoPicture(int phase) {
    std::vector<std::uint8_t> rgba(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Rows are packed without padding, so row 1 starts at byte 1280 * 4 = 5120, the same
            // row size pushFrame() passes to the layer.
            std::uint8_t* p = &rgba[(std::size_t(y) * kWidth + x) * 4];
            p[0] = std::uint8_t((x + phase * 8) & 0xff), p[1] = std::uint8_t(y & 0xff), p[2] = 90, p[3] = 255;
        }
    return rgba;
}

// The time starts at 187, the number tick() counts from; change both together.
ZuvoPlayerSkinViewModel playingModel() {
    ZuvoPlayerSkinViewModel model;
    model.volume = 0.6f;
    model.state = ZuvoPlayerSkinState::playing;
    model.contentType = ZuvoContentUIType::standard;
    model.time = ZuvoPlayerSkinTimeModel{187, 3725};
    model.localeLanguage = "en";
    return model;
}

// The stage a benchmark draws on: a window with a video layer and, unless withSkin is false, the
// skin. The constructor also renders once, so a timed loop starts from a scene that has already
// been drawn.
struct Setup {
    explicit Setup(double scale, bool withSkin = true) : renderer(scale) {
        // The loop already exists here, since default member initialisers run before the
        // constructor body. It is installed before the skin is built, so that work sent to the
        // main queue has a loop to run on.
        dispatch::MainQueue::install(loop);
        LayoutDevice::setType(scale == 1 ? DeviceType::ipadM : DeviceType::iphone);
        ui::Screen::main().setScale(scale);  // as a host does, so artwork is made at the drawn size
        window = ui::Window::create({kWidth / scale, kHeight / scale});
        video = ui::VideoLayer::create();
        video->setFrame(window->bounds());
        window->layer().addSublayer(video);
        // The pictures are made up front to keep their cost out of the timed loops. They must be
        // there before pushFrame(), which takes a remainder by frames.size().
        for (int i = 0; i < 4; ++i) frames.push_back(videoPicture(i));
        if (withSkin) rebuild();
        pushFrame(0);
        renderer.render(*window);
    }
    // The device type is static state that would outlast this object, so it is cleared for
    // whatever runs next.
    ~Setup() { LayoutDevice::setType(std::nullopt); }

    // Swaps in a fresh skin while the window, video layer and renderer stay, so a timed rebuild
    // pays for the skin alone. On the first call there is no old skin to detach.
    void rebuild() {
        if (skin) skin->removeFromSuperview();
        skin = ZuvoPlayerSkinView::create(playingModel(), {true, true, true});
        skin->setTranslatesAutoresizingMaskIntoConstraints(false);
        window->addSubview(skin);
        ui::LayoutConstraint::activate({skin->topAnchor().constraintEqualTo(window->topAnchor()),
                                        skin->leadingAnchor().constraintEqualTo(window->leadingAnchor()),
                                        skin->trailingAnchor().constraintEqualTo(window->trailingAnchor()),
                                        skin->bottomAnchor().constraintEqualTo(window->bottomAnchor())});
        // Drains the work queued during the build, so that its cost falls within the rebuild and
        // not in a later frame.
        loop->runUntilIdle();
    }
    // Cycles through the four prepared pictures, so consecutive frames differ: i = 5 shows picture
    // 1.
    void pushFrame(int i) { video->setVideoFrame(kWidth, kHeight, kWidth * 4, frames[i % frames.size()].data()); }
    // Takes an offset from the model's starting time, so tick(1) shows 188. It needs a Setup built
    // with the skin, as the pointer is null otherwise.
    void tick(int second) {
        skin->changeTime(187 + second);
        skin->changeSeekBack(true);
        skin->changeSeekForward(true);
    }

    // Declared first and so destroyed last, after the window and skin whose work it runs.
    std::shared_ptr<dispatch::VirtualRunLoop> loop = std::make_shared<dispatch::VirtualRunLoop>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::VideoLayer> video;
    std::shared_ptr<ZuvoPlayerSkinView> skin;
    ui::Renderer renderer;
    std::vector<std::vector<std::uint8_t>> frames;
};

using zuvo::bench::reportFrameTimes;
using zuvo::bench::timedFrames;

// Does the same push and render as the skin benchmarks, so the difference between them is the
// skin's cost. Counting starts at picture 1 because the constructor has already shown picture 0.
void BM_VideoWithoutSkin(benchmark::State& state) {
    Setup s(double(state.range(0)), false);
    int i = 0;
    timedFrames(state, [&] {
        s.pushFrame(++i);
        benchmark::DoNotOptimize(s.renderer.render(*s.window).data());
    });
}

// The time moves on by a second in every frame, so each sample includes the label change that real
// playback has once a second.
void BM_PlayingFrameWithTimeChange(benchmark::State& state) {
    Setup s(double(state.range(0)));
    int i = 0;
    timedFrames(state, [&] {
        s.pushFrame(++i);
        s.tick(i);
        benchmark::DoNotOptimize(s.renderer.render(*s.window).data());
    });
}

void BM_FadeFrame(benchmark::State& state) {
    Setup s(double(state.range(0)));
    s.skin->hide();
    // Runs what hide() queued before the clock moves, so the fade is under way when half its
    // duration passes.
    s.loop->runUntilIdle();
    // Held midway through the fade: the clock does not move, so every frame draws it translucent.
    s.loop->advance(ZuvoPlayerSkinView::fadeDuration / 2);
    int i = 0;
    timedFrames(state, [&] {
        s.pushFrame(++i);
        benchmark::DoNotOptimize(s.renderer.render(*s.window).data());
    });
}

// The rebuild is inside the timed body, so a sample covers creating the skin, its queued work and
// the first render together.
void BM_FirstFrameAfterRebuild(benchmark::State& state) {
    Setup s(double(state.range(0)));
    int i = 0;
    timedFrames(state, [&] {
        s.rebuild();
        s.pushFrame(++i);
        benchmark::DoNotOptimize(s.renderer.render(*s.window).data());
    });
}

// The argument reaches Setup as the scale through state.range(0). main() names these functions and
// arguments in its pairs, so a change here needs the same change there.
BENCHMARK(BM_VideoWithoutSkin)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(1));
BENCHMARK(BM_PlayingFrameWithTimeChange)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));
BENCHMARK(BM_FadeFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));
BENCHMARK(BM_FirstFrameAfterRebuild)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(2));

// Splits the cost of a rebuild into three medians in milliseconds. "build" includes draining the
// loop, and "render" includes handing over the video frame.
void BM_RebuildParts(benchmark::State& state) {
    Setup s(double(state.range(0)));
    std::vector<double> build, layout, render;
    int i = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.rebuild();
        auto t1 = Clock::now();
        // Layout is forced here so that it gets its own figure instead of being counted in the
        // render.
        s.window->layoutIfNeeded();
        auto t2 = Clock::now();
        s.pushFrame(++i);
        benchmark::DoNotOptimize(s.renderer.render(*s.window).data());
        auto t3 = Clock::now();
        build.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        layout.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        render.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }
    // The medians below are read by index, which needs sorted samples and at least one iteration.
    // With 5 samples index 2 is the middle one; with 4 it is the upper of the two middle ones.
    for (auto* v : {&build, &layout, &render}) std::sort(v->begin(), v->end());
    state.counters["build"] = build[build.size() / 2];
    state.counters["layout"] = layout[layout.size() / 2];
    state.counters["render"] = render[render.size() / 2];
}
BENCHMARK(BM_RebuildParts)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(zuvo::bench::minTime(1));

}  // namespace

// Sets up six comparisons, three skin situations on two devices, each against the bare video at
// the same argument: BM_FadeFrame/2 is held against BM_VideoWithoutSkin/2. BM_RebuildParts has no
// pair and only reports its counters.
int main(int argc, char** argv) {
    using Pair = zuvo::bench::RatioReporter::Pair;
    std::vector<Pair> pairs;
    const std::pair<const char*, const char*> frames[] = {{"BM_PlayingFrameWithTimeChange", "skin frame, time changing"},
                                                          {"BM_FadeFrame", "skin frame in the fade"},
                                                          {"BM_FirstFrameAfterRebuild", "skin first frame after rebuild"}};
    for (const auto& [arg, device] : {std::pair{"1", "tablet"}, std::pair{"2", "phone at 2x"}}) {
        std::string base = std::string("BM_VideoWithoutSkin/") + arg;
        for (const auto& [subject, what] : frames)
            pairs.push_back({.label = std::string(what) + ", " + device, .subject = std::string(subject) + "/" + arg,
                             .baseline = base, .counter = "median_ms", .goal = zuvo::bench::Goal::subjectBelow(2),
                             .baselineName = "video alone", .unit = "ms"});
    }
    return zuvo::bench::runWithRatios(argc, argv, pairs);
}
