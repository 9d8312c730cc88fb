/*
 * Renders small scenes of views and video layers into bitmaps and compares single pixels with
 * colours worked out by hand. The typical path is a Window with subviews or sublayers, a Renderer
 * created for a pixel scale, and render, whose bitmap and lastStats are then checked. One renderer
 * used repeatedly shows what is redrawn, recomposited or left alone between calls; a second, fresh
 * renderer gives the picture that such reuse has to match. Further tests cover PNG files, frames
 * pushed from other threads and views that start to draw late.
 */
#include "Platform/UI/Controls/ImageView.h"
#include "Platform/UI/Controls/Label.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Controls/ActivityIndicatorView.h"
#include "Platform/UI/Drawing/GraphicsImageRenderer.h"
#include "Platform/UI/Render/Renderer.h"
#include "Platform/UI/Render/VideoBrightness.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Text/TextLayout.h"
#include "Platform/UI/VideoLayer.h"
#include "Platform/UI/Window.h"
#include "Support/VirtualTimeTest.h"

#include <cairo.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace zuvo::ui {
namespace {

// Creates the directory on each call, which does nothing if it exists, so tests can write their
// picture in any order. ZUVO_TEST_OUTPUT_DIR is a macro the build must define as a string.
std::string outputPath(const std::string& name) {
    std::filesystem::create_directories(ZUVO_TEST_OUTPUT_DIR);
    return std::string(ZUVO_TEST_OUTPUT_DIR) + "/" + name + ".png";
}

// Compares components on a scale of 0 to 1. The default tolerance of 0.02 is about five of 255
// steps, which covers rounding and blending but not a wrong colour. The checks do not stop the
// test, so a failure reports each component that is off.
void expectColor(const Bitmap& b, int x, int y, Color want, double tolerance = 0.02) {
    Color c = b.pixel(x, y);
    EXPECT_NEAR(c.red, want.red, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(c.green, want.green, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(c.blue, want.blue, tolerance) << "blue at " << x << "," << y;
    EXPECT_NEAR(c.alpha, want.alpha, tolerance) << "alpha at " << x << "," << y;
}

// Draws red at the top and blue at the bottom, spread over the height of the rectangle it is
// given.
struct GradientView : View {
    void draw(GraphicsContext& context, const Rect& rect) override {
        context.drawLinearGradient({{Color::rgba(1, 0, 0), Color::rgba(0, 0, 1)}, {0, 1}}, {0, 0}, {0, rect.height()});
    }
};

class RenderingTests : public test::VirtualTimeTest {};

TEST_F(RenderingTests, LinearGradientRunsFromTopToBottom) {
    auto window = Window::create({50, 100});
    auto gradient = std::make_shared<GradientView>();
    gradient->setFrame({0, 0, 50, 100});
    window->addSubview(gradient);
    // At scale 1 a point is one pixel, so the coordinates checked below are those of the views.
    Renderer renderer(1);
    const Bitmap& out = renderer.render(*window);
    ASSERT_TRUE(out.writePng(outputPath("gradient")));
    // A pixel takes the colour at its centre: row 0 lies at 0.5 of 100 points, hence 0.995 red and
    // 0.005 blue, and row 99 mirrors it. Row 50 lies at 0.505, within the tolerance of an even
    // mix.
    expectColor(out, 25, 0, Color::rgba(0.995, 0, 0.005), 0.02);
    expectColor(out, 25, 99, Color::rgba(0.005, 0, 0.995), 0.02);
    expectColor(out, 25, 50, Color::rgba(0.5, 0, 0.5), 0.02);
}

// The gradient line runs from y 5 to 10 and no extension is asked for, so rows 2 and 15 stay fully
// clear and row 7 is opaque.
TEST_F(RenderingTests, GradientWithoutExtensionLeavesTheRestClear) {
    auto image = GraphicsImageRenderer({20, 20}, 1).image([](GraphicsContext& c) {
        c.drawLinearGradient({{Color::white(1), Color::white(1)}, {0, 1}}, {0, 5}, {0, 10});
    });
    cairo_surface_t* s = image->surface();
    ASSERT_NE(s, nullptr);
    auto alphaAt = [s](int x, int y) {
        // Cairo may hold back drawing; flushing the surface is required before its memory is read
        // directly.
        cairo_surface_flush(s);
        auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        // In cairo's 32-bit format with alpha, the alpha byte is the fourth of each pixel on a
        // little-endian machine. Rows are found by the stride, which may be larger than the width
        // times 4.
        return row[x * 4 + 3];
    };
    EXPECT_EQ(alphaAt(10, 2), 0);
    EXPECT_EQ(alphaAt(10, 7), 255);
    EXPECT_EQ(alphaAt(10, 15), 0);
}

TEST_F(RenderingTests, LabelDrawsRobotoTextInsideItsFrameOnly) {
    auto font = Font::named("Roboto", 24);
    ASSERT_TRUE(font.has_value());
    // Asks which family was really picked. A fallback font would also draw text and could pass the
    // pixel counts below.
    EXPECT_EQ(text::resolvedFamily(*font), "Roboto");
    EXPECT_FALSE(Font::named("No Such Family Anywhere", 12).has_value());
    EXPECT_TRUE(Font::named("Roboto-Medium", 12).has_value());

    auto window = Window::create({200, 60});
    auto label = Label::create("Zuvo 12:34");
    label->setFont(*font);
    label->setTextColor(Color::white(1));
    label->setFrame({20, 10, 160, 40});
    window->addSubview(label);
    // Scale 2 doubles the label's frame of {20, 10, 160, 40} to pixels 40 to 359 across and 20 to
    // 99 down, the limits used in the loop.
    Renderer renderer(2);
    const Bitmap& out = renderer.render(*window);
    ASSERT_TRUE(out.writePng(outputPath("label")));
    int bright = 0, strayBright = 0;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            bool inside = x >= 40 && x < 360 && y >= 20 && y < 100;
            // The threshold of 0.8 counts the solid parts of white glyphs on black and leaves out
            // their soft edges. Even one bright pixel outside the frame fails the test.
            if (out.pixel(x, y).red > 0.8) (inside ? bright : strayBright)++;
        }
    }
    EXPECT_GT(bright, 500);
    EXPECT_EQ(strayBright, 0);
    // The measured size matches what the label asks for.
    Size intrinsic = label->intrinsicContentSize();
    EXPECT_GT(intrinsic.width, 80);
    EXPECT_LT(intrinsic.width, 160);
    EXPECT_NEAR(intrinsic.height, 28.5, 2);
}

// A square picture of 10 by 10 points is stretched to a view of 40 by 30, so by default the shape
// of the image gives way to that of the view.
TEST_F(RenderingTests, ImageFillsExactlyItsViewsBounds) {
    auto window = Window::create({100, 80});
    auto image = Image::fromSvgData(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' fill='#fff'/></svg>");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{10, 10}));
    auto view = ImageView::create(image);
    view->setFrame({20, 10, 40, 30});
    window->addSubview(view);
    Renderer renderer(1);
    const Bitmap& out = renderer.render(*window);
    ASSERT_TRUE(out.writePng(outputPath("image-bounds")));
    // The view covers columns 20 to 59 and rows 10 to 39. Two opposite corner pixels must be white
    // and the neighbours one pixel outside each edge black, which catches a shift or a soft edge
    // of one pixel.
    expectColor(out, 20, 10, Color::white(1));
    expectColor(out, 59, 39, Color::white(1));
    expectColor(out, 19, 20, Color::black());
    expectColor(out, 60, 20, Color::black());
    expectColor(out, 30, 9, Color::black());
    expectColor(out, 30, 40, Color::black());
}

// Alpha applies to a view and its children as one finished picture, not to each child in turn. The
// test also covers a translucent background and rounded corners.
TEST_F(RenderingTests, AlphaComposesAsAGroup) {
    auto window = Window::create({100, 100});
    window->setBackgroundColor(Color::rgba(1, 0, 0));
    auto translucent = View::create({0, 0, 50, 100});
    translucent->setBackgroundColor(Color::white(1, 0.5));
    window->addSubview(translucent);
    // Two overlapping opaque children of a half-transparent parent: the overlap is not darker.
    auto group = View::create({50, 0, 50, 100});
    group->setAlpha(0.5);
    window->addSubview(group);
    // The children overlap in window columns 60 to 89 and rows 40 to 59. Blending each one at half
    // strength would give 0.25 red and 0.75 blue there; as a group the overlap keeps the 0.5 and
    // 0.5 of the rest.
    for (Rect r : {Rect{0, 0, 40, 60}, Rect{10, 40, 40, 60}}) {
        auto child = View::create(r);
        child->setBackgroundColor(Color::rgba(0, 0, 1));
        group->addSubview(child);
    }
    Renderer renderer(1);
    const Bitmap& out = renderer.render(*window);
    ASSERT_TRUE(out.writePng(outputPath("alpha")));
    expectColor(out, 25, 50, Color::rgba(1, 0.5, 0.5));
    expectColor(out, 55, 10, Color::rgba(0.5, 0, 0.5));
    expectColor(out, 75, 50, Color::rgba(0.5, 0, 0.5));  // overlap
    // Lies inside the group's frame but outside both children, so the red ground shows unchanged:
    // the group's alpha adds no colour where nothing is drawn.
    expectColor(out, 99, 5, Color::rgba(1, 0, 0));
    // A rounded corner leaves the background showing.
    translucent->setBackgroundColor(Color::rgba(0, 1, 0));
    // Pixel 1, 1 lies about 26 points from the corner circle's centre at 20, 20, outside the
    // radius of 20, so it is cut away.
    translucent->layer().setCornerRadius(20);
    const Bitmap& rounded = renderer.render(*window);
    expectColor(rounded, 1, 1, Color::rgba(1, 0, 0));
    expectColor(rounded, 25, 50, Color::rgba(0, 1, 0));
}

// Puts a view with a single content next to one that has both a background and an image. The
// second has to be put together first and faded afterwards.
TEST_F(RenderingTests, TranslucentLeafAndTranslucentViewWithContent) {
    auto window = Window::create({40, 20});
    auto white = Image::fromSvgData(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4' fill='#fff'/></svg>");
    auto leaf = ImageView::create(white);
    leaf->setFrame({5, 5, 10, 10});
    leaf->setAlpha(0.5);
    window->addSubview(leaf);
    auto both = ImageView::create(white);
    both->setFrame({25, 5, 10, 10});
    // Centring keeps the image at 4 points, so in this view it covers columns 28 to 31 and rows 8
    // to 11. Pixel 30, 10 is image and pixel 26, 6 is background.
    both->setContentMode(ContentMode::center);  // a 4-point image on a blue ground
    both->setBackgroundColor(Color::rgba(0, 0, 1));
    both->setAlpha(0.5);
    window->addSubview(both);
    Renderer renderer(1);
    const Bitmap& out = renderer.render(*window);
    expectColor(out, 10, 10, Color::white(0.5));
    // Fading the background and the image separately would let blue through and give 0.5, 0.5,
    // 0.75 instead of an even grey.
    expectColor(out, 30, 10, Color::white(0.5));          // white over blue, then half over black
    expectColor(out, 26, 6, Color::rgba(0, 0, 0.5));      // the blue ground alone
}

// Video and views are combined in a last step, so a new video frame need not cause the views to be
// drawn again. lastStats tells the two kinds of work apart.
TEST_F(RenderingTests, VideoFrameIsCompositedUnderTheOverlayWithoutRedrawingIt) {
    auto window = Window::create({80, 40});
    auto video = VideoLayer::create();
    video->setFrame({0, 0, 80, 40});
    // Added before the overlay view, so the video lies beneath it.
    window->layer().addSublayer(video);
    auto overlay = View::create({30, 10, 20, 20});
    overlay->setBackgroundColor(Color::white(1));
    window->addSubview(overlay);
    // A 4 x 2 frame: left half red, right half green, scaled up 20 times.
    std::vector<std::uint8_t> rgba(4 * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Pixels are 4 bytes and rows 4 pixels, so pixel x 1, y 1 starts at byte 20. This
            // matches the stride of 16 passed below.
            std::uint8_t* p = &rgba[(y * 4 + x) * 4];
            p[0] = x < 2 ? 255 : 0, p[1] = x < 2 ? 0 : 255, p[2] = 0, p[3] = 255;
        }
    std::vector<std::uint64_t> notified;
    auto observer = video->observeFrames([&](std::uint64_t serial) { notified.push_back(serial); });
    video->setVideoFrame(4, 2, 16, rgba.data());
    Renderer renderer(1);
    // The result is checked before the next render, as the reference may point to a bitmap that
    // the renderer draws into again.
    const Bitmap& first = renderer.render(*window);
    ASSERT_TRUE(first.writePng(outputPath("video")));
    EXPECT_TRUE(renderer.lastStats().planesRedrawn);
    expectColor(first, 5, 20, Color::rgba(1, 0, 0));
    expectColor(first, 75, 20, Color::rgba(0, 1, 0));
    expectColor(first, 40, 20, Color::white(1));

    // A new frame only re-composites.
    for (int i = 0; i < 8; ++i) rgba[i * 4 + 2] = 255;  // top row gets blue
    // The loop has set the blue byte of all eight pixels, so the red half is now magenta. The
    // layer has to be told through a new call; changing the caller's array is not enough to make a
    // new frame.
    video->setVideoFrame(4, 2, 16, rgba.data());
    const Bitmap& second = renderer.render(*window);
    EXPECT_FALSE(renderer.lastStats().planesRedrawn);
    EXPECT_TRUE(renderer.lastStats().composited);
    expectColor(second, 5, 5, Color::rgba(1, 0, 1));
    expectColor(second, 40, 20, Color::white(1));
    // Each pushed frame was announced once, with serials that start at 1 and rise by one.
    // Rendering announces nothing.
    EXPECT_EQ(notified, (std::vector<std::uint64_t>{1, 2}));

    // Nothing new: nothing done.
    renderer.render(*window);
    // Without a new frame or a changed view the renderer skips even the compositing step.
    EXPECT_FALSE(renderer.lastStats().composited);

    // A 16:9 frame in a wider layer is letterboxed by the aspect gravity.
    std::vector<std::uint8_t> square(2 * 2 * 4, 255);
    video->setVideoFrame(2, 2, 8, square.data());
    // A square frame in the 80 by 40 layer is fitted to 40 by 40 and centred in columns 20 to 59.
    // Column 10 is therefore bare, and column 25 is video, clear of the white overlay that begins
    // at 30.
    const Bitmap& boxed = renderer.render(*window);
    expectColor(boxed, 10, 20, Color::black());
    expectColor(boxed, 25, 20, Color::white(1));
}

// A native frame is handed over as a shared pointer and used in place. The deleter counts returned
// buffers, so the test sees exactly when the last holder lets go.
TEST_F(RenderingTests, ANativeFrameIsShownFromTheProducersBufferWhichGoesBackOnceNothingHoldsIt) {
    auto window = Window::create({40, 20});
    auto video = VideoLayer::create();
    video->setFrame({0, 0, 40, 20});
    window->layer().addSublayer(video);
    // A 2 x 1 picture in B, G, R, x bytes, rows padded to 16 bytes: blue, then red; the
    // unused bytes are not alpha.
    std::atomic<int> released{0};
    // The arguments are byte positions in B, G, R, x order: 0 for blue, 1 for green, 2 for red.
    // The fourth byte stays 0, so a reader that took it for alpha would show nothing.
    auto producerFrame = [&](std::uint8_t first, std::uint8_t second) {
        auto* bytes = new std::uint8_t[16]{};
        bytes[first] = 255, bytes[4 + second] = 255;
        return std::shared_ptr<const std::uint8_t>(bytes, [&released](const std::uint8_t* b) {
            delete[] b;
            ++released;
        });
    };
    auto blueRed = producerFrame(0, 2);
    // The address is noted before the pointer is moved away, for the later check that no copy was
    // made.
    const std::uint8_t* blueRedBytes = blueRed.get();
    // Moving gives up the test's own reference. From here the buffer lives as long as the layer
    // and those who took the frame from it.
    video->setNativeVideoFrame(2, 1, 16, std::move(blueRed));
    Renderer renderer(1);
    const Bitmap& shown = renderer.render(*window);
    expectColor(shown, 5, 10, Color::rgba(0, 0, 1));
    expectColor(shown, 35, 10, Color::rgba(1, 0, 0));
    // Stands for a reader that is still using the frame while the producer pushes the next.
    auto held = video->currentFrame();
    ASSERT_TRUE(held);
    EXPECT_EQ(cairo_image_surface_get_data(held->surface()), blueRedBytes) << "the producer's bytes, not a copy";

    video->setNativeVideoFrame(2, 1, 16, producerFrame(1, 1));
    EXPECT_EQ(released, 0) << "a reader still holds the first frame";
    held.reset();
    // Comes right after the reader let go, without a render in between, so neither the layer nor
    // the renderer still kept the replaced frame.
    EXPECT_EQ(released, 1) << "nothing holds the first frame any more";
    expectColor(renderer.render(*window), 5, 10, Color::rgba(0, 1, 0));
    video->clearVideoFrame();
    EXPECT_EQ(released, 2);

    // Rows shorter than the picture or not a whole number of pixels apart are refused.
    for (int stride : {4, 10}) {
        // Two pixels need 8 bytes. A stride of 4 is too short, and 10 is long enough but not a
        // multiple of 4, so a row would not start on a whole pixel.
        video->setNativeVideoFrame(2, 1, stride, producerFrame(0, 0));
        EXPECT_EQ(video->currentFrame(), nullptr) << stride;
    }
    // The two refused buffers went back as well, on top of the two frames shown before: a refusal
    // must not keep the producer's memory.
    EXPECT_EQ(released, 4);
}

// The count tells whether a picture really got to the output, not whether one was pushed. Each
// case builds a new window and renderer, so no count carries over from the one before.
TEST_F(RenderingTests, CountsTheVideoPicturesThatReachTheOutput) {
    struct Case {
        const char* name;
        bool frame;
        bool hidden;
        double ancestorAlpha;
        // Used as the video layer's frame. An empty one stands for a layer whose size has not been
        // set yet.
        Rect bounds;
        std::size_t drawn;
    };
    const Case cases[] = {
        {"shown", true, false, 1, {0, 0, 40, 20}, 1},
        {"no picture yet", false, false, 1, {0, 0, 40, 20}, 0},
        {"hidden", true, true, 1, {0, 0, 40, 20}, 0},
        {"under a transparent view", true, false, 0, {0, 0, 40, 20}, 0},
        {"under a translucent view (drawn inline)", true, false, 0.5, {0, 0, 40, 20}, 1},
        {"not laid out", true, false, 1, {0, 0, 0, 0}, 0},
    };
    std::vector<std::uint8_t> rgba(2 * 2 * 4, 255);
    for (const auto& c : cases) {
        auto window = Window::create({40, 20});
        auto holder = View::create({0, 0, 40, 20});
        holder->setAlpha(c.ancestorAlpha);
        window->addSubview(holder);
        auto video = VideoLayer::create();
        video->setFrame(c.bounds);
        video->setHidden(c.hidden);
        holder->layer().addSublayer(video);
        if (c.frame) video->setVideoFrame(2, 2, 8, rgba.data());
        Renderer renderer(1);
        renderer.render(*window);
        EXPECT_EQ(renderer.lastStats().videoFramesDrawn, c.drawn) << c.name;
        renderer.render(*window);  // nothing new
        // The second render has no new picture, so it counts none even where the first one counted
        // 1. The statistics describe the latest render, not a running total.
        EXPECT_EQ(renderer.lastStats().videoFramesDrawn, 0u) << c.name;
    }
}

// A scale of zero cannot be inverted. In cairo such a matrix puts the drawing context in a lasting
// error state in which later drawing does nothing, so the view after the flat one is the real
// check.
TEST_F(RenderingTests, AViewScaledToNothingIsInvisibleAndLeavesTheRestDrawn) {
    auto window = Window::create({20, 20});
    auto flat = View::create({0, 0, 20, 20});
    flat->setBackgroundColor(Color::rgba(1, 0, 0));
    flat->setTransform(Transform::makeScale(0, 0));
    auto after = View::create({10, 0, 10, 20});
    after->setBackgroundColor(Color::white(1));
    window->addSubview(flat);
    window->addSubview(after);
    Renderer renderer(1);
    const Bitmap& out = renderer.render(*window);
    expectColor(out, 5, 10, Color::black());
    expectColor(out, 15, 10, Color::white(1));
    // A video layer not laid out yet (zero size) with a frame draws nothing and breaks nothing.
    auto video = VideoLayer::create();
    // Goes in at the bottom, below both views, and keeps its default empty frame although it has a
    // picture.
    window->layer().insertSublayer(video, 0);
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
    video->setVideoFrame(4, 4, 16, rgba.data());
    const Bitmap& again = renderer.render(*window);
    expectColor(again, 5, 10, Color::black());
    expectColor(again, 15, 10, Color::white(1));
    // Nor does it take touches.
    flat->setUserInteractionEnabled(true);
    // Point 5, 10 is inside the frame the flat view had before it was scaled, yet the touch has to
    // fall through to the window. Mapping it into the view would need the inverse that does not
    // exist.
    EXPECT_EQ(window->hitTest({5, 10}), window.get());
}

TEST_F(RenderingTests, HiddenAndTransparentLayersAreNotDrawn) {
    auto window = Window::create({20, 20});
    auto a = View::create({0, 0, 10, 20});
    a->setBackgroundColor(Color::white(1));
    a->setHidden(true);
    auto b = View::create({10, 0, 10, 20});
    b->setBackgroundColor(Color::white(1));
    b->setAlpha(0);
    window->addSubview(a);
    window->addSubview(b);
    Renderer renderer(1);
    const Bitmap& out = renderer.render(*window);
    expectColor(out, 5, 10, Color::black());
    expectColor(out, 15, 10, Color::black());
    // Black pixels alone would also fit layers that were drawn without a visible effect. The zero
    // shows that hidden and fully transparent layers are skipped.
    EXPECT_EQ(renderer.lastStats().layersDrawn, 0u);
}

TEST_F(RenderingTests, OffscreenImageKeepsItsScaleAndPngRoundTrips) {
    // Scale 2 means 20 by 10 pixels behind the image, while its size stays in points at 10 by 5.
    // The drawing code works in points too.
    auto image = GraphicsImageRenderer({10, 5}, 2).image([](GraphicsContext& c) { c.fill({0, 0, 5, 5}, Color::white(1)); });
    EXPECT_EQ(image->size(), (Size{10, 5}));
    EXPECT_EQ(image->scale(), 2);
    std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    std::string path = outputPath("rgba-roundtrip");
    // Two pixels of 4 bytes give the stride of 8. The second pixel is half transparent, so the
    // file carries an alpha channel.
    ASSERT_TRUE(Bitmap::writePng(path, 2, 1, 8, rgba.data()));
    auto loaded = Image::fromFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), (Size{2, 1}));
}

}  // namespace
}  // namespace zuvo::ui

namespace zuvo::ui {
namespace {

bool samePixels(const Bitmap& a, const Bitmap& b, int& differing) {
    differing = 0;
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue) > 2.5 / 255) ++differing;
        }
    return differing == 0;
}

// The screen's brightness is carried by the picture (a desktop display cannot be dimmed): the
// video darkens or lightens, the controls over it keep their colours, and a change of the
// brightness alone shows at the next render.
TEST_F(RenderingTests, ScreenBrightnessChangesTheVideoButNotTheControlsOverIt) {
    // The screen object is shared by the whole test program. The destructor puts the neutral
    // brightness back however the test ends, so later tests see unchanged video colours.
    struct Restore {
        ~Restore() { Screen::main().setBrightness(kNeutralBrightness); }
    } restore;
    auto window = Window::create({40, 20});
    auto video = VideoLayer::create();
    video->setFrame({0, 0, 40, 20});
    window->layer().addSublayer(video);
    auto control = View::create({30, 0, 10, 20});
    control->setBackgroundColor(Color::white(1));
    window->addSubview(control);
    std::vector<std::uint8_t> grey(2 * 2 * 4, 128);
    // The fill also set alpha to 128; the frame has to be opaque for the expected greys to hold.
    for (int i = 0; i < 4; ++i) grey[i * 4 + 3] = 255;
    video->setVideoFrame(2, 2, 8, grey.data());
    Renderer renderer(1);
    struct Case {
        double brightness;
        // Below neutral the picture is multiplied by a factor that rises evenly from 0.2 at 0 to 1
        // at 0.5, so 0.25 gives 0.6 and a grey of 0.502 becomes 0.301. At 1 it becomes 0.502 + 0.4
        // = 0.902. The last case returns to 0.5 to show that the changes do not add up.
        double videoGrey;
    };
    // Neutral as decoded; a fifth of the light at 0; 0.4 of full light added at 1.
    for (const Case c : {Case{0.5, 128 / 255.0}, Case{0, 0.2 * 128 / 255.0}, Case{1, 128 / 255.0 + 0.4},
                         Case{0.25, 0.6 * 128 / 255.0}, Case{0.5, 128 / 255.0}}) {
        SCOPED_TRACE(c.brightness);
        Screen::main().setBrightness(c.brightness);
        const Bitmap& out = renderer.render(*window);
        expectColor(out, 10, 10, Color::rgba(c.videoGrey, c.videoGrey, c.videoGrey), 0.02);
        expectColor(out, 35, 10, Color::white(1));
    }
}

// A spinner stretched over its superview (as a plugin's view is) keeps its style's size in the
// middle, scaled only by its transform, at any size of the superview.
TEST_F(RenderingTests, AStretchedSpinnerKeepsItsSizeInTheMiddle) {
    struct Case {
        Size window;
        double scale;
    };
    for (const Case c : {Case{{300, 200}, 1}, Case{{800, 450}, 1}, Case{{800, 450}, 2}}) {
        // Makes one number from width and scale to tell the cases apart in a failure: 3001, 8001
        // and 8002.
        SCOPED_TRACE(c.window.width * 10 + c.scale);
        auto window = Window::create(c.window);
        auto spinner = ActivityIndicatorView::create(ActivityIndicatorView::Style::large);
        spinner->setColor(Color::white(1));
        spinner->setFrame({0, 0, c.window.width, c.window.height});
        spinner->setTransform(Transform::makeScale(c.scale, c.scale));
        window->addSubview(spinner);
        spinner->startAnimating();
        Renderer renderer(1);
        const Bitmap& out = renderer.render(*window);
        // Lit pixels lie within the scaled 37-point square around the centre, and some do.
        const double half = 37 * c.scale / 2 + 1;
        // The half side allows one pixel for soft edges: 37 / 2 + 1 = 19.5 at scale 1, and 38 at
        // scale 2.
        long inside = 0, outside = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                if (out.pixel(x, y).red < 0.1) continue;  // the window is black
                // Distances are taken from pixel centres, hence the added 0.5, so both sides of
                // the middle are treated alike.
                const bool near = std::abs(x + 0.5 - c.window.width / 2) <= half && std::abs(y + 0.5 - c.window.height / 2) <= half;
                ++(near ? inside : outside);
            }
        // The lit area grows with the square of the scale, so the minimum does as well: 20 pixels
        // at scale 1 and 80 at scale 2.
        EXPECT_GT(inside, 20 * c.scale * c.scale);
        EXPECT_EQ(outside, 0);
    }
}

// PNG files hold what the bitmap holds: opaque, translucent and clear pixels come back from a
// reader as they were (premultiplied again, within one step of rounding), and a file that
// cannot be made is an error.
TEST(PngFileTests, PixelsRoundTripThroughTheFileAndUnwritablePathsFail) {
    // Each word is alpha, red, green, blue from the highest byte down, premultiplied, so no colour
    // exceeds its alpha. PNG stores colours undivided by alpha: red 64 at alpha 128 is written as
    // about 128 and read back as 128 * 128 / 255, about 64.
    const std::uint32_t pixels[] = {0xFF102030, 0x80402010, 0x00000000, 0xFFFFFFFF,
                                    0x01010000, 0x7F7F7F7F, 0xFF000000, 0xC0C00000};
    Bitmap bitmap(4, 2);
    // Copies row by row because the bitmap's stride may be larger than the 16 bytes that four
    // pixels take.
    for (int y = 0; y < 2; ++y)
        std::memcpy(bitmap.mutableData() + std::size_t(y) * std::size_t(bitmap.stride()), pixels + y * 4, 16);
    const std::string path = outputPath("png-round-trip");
    ASSERT_TRUE(bitmap.writePng(path));
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    // Cairo returns a surface object even when reading fails, so the status is what tells, not a
    // null pointer.
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(read), 4);
    ASSERT_EQ(cairo_image_surface_get_height(read), 2);
    for (int i = 0; i < 8; ++i) {
        // Index i runs along the rows: 6 is row 1, column 2. The stride of the surface read back
        // is asked for anew, as it need not equal the bitmap's.
        const auto* row = cairo_image_surface_get_data(read) + (i / 4) * cairo_image_surface_get_stride(read);
        std::uint32_t back;
        // Copying the four bytes avoids reading an integer through a byte pointer, which could
        // break alignment and aliasing rules.
        std::memcpy(&back, row + (i % 4) * 4, 4);
        // Channels are compared one at a time. As whole words, a rounding step of 1 in alpha would
        // look like a difference of 16777216.
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(int((back >> shift) & 0xFF), int((pixels[i] >> shift) & 0xFF), 1) << "pixel " << i << " shift " << shift;
    }
    cairo_surface_destroy(read);
    EXPECT_FALSE(bitmap.writePng("/nonexistent-dir/zuvo/frame.png"));
}

class IncrementalRenderingTests : public test::VirtualTimeTest {};

// Runs one renderer through a text change and a move, and after each compares its picture with
// that of a renderer that has no earlier work to reuse.
TEST_F(IncrementalRenderingTests, RedrawingOnlyChangedContentMatchesAFreshRender) {
    auto window = Window::create({120, 60});
    auto video = VideoLayer::create();
    video->setFrame({0, 0, 120, 60});
    window->layer().addSublayer(video);
    std::vector<std::uint8_t> grey(4 * 4 * 4, 90);
    video->setVideoFrame(4, 4, 16, grey.data());
    auto label = Label::create("12:00");
    label->setFont(Font::named("Roboto", 14).value());
    label->setTextColor(Color::white(1));
    label->setFrame({10, 10, 60, 20});
    auto panel = View::create({60, 30, 50, 25});
    panel->setBackgroundColor(Color::rgba(0, 0, 0, 0.5));
    window->addSubview(panel);
    window->addSubview(label);

    // Scale 2 is used here so that text and edges are compared at a higher resolution than the
    // points of the layout.
    Renderer incremental(2);
    incremental.render(*window);
    label->setText("12:01");
    const Bitmap& updated = incremental.render(*window);
    EXPECT_TRUE(incremental.lastStats().planesRedrawn);
    EXPECT_EQ(incremental.lastStats().contentsRedrawn, 1u);  // the label only

    // Has nothing stored, so it must draw the scene from scratch and serves as the reference.
    Renderer fresh(2);
    int differing = 0;
    EXPECT_TRUE(samePixels(updated, fresh.render(*window), differing)) << differing << " pixels differ";

    // A moved view is a structural change: everything is recomposed, nothing redrawn.
    label->setFrame({14, 12, 60, 20});
    // The label now covers columns 14 to 73 and rows 12 to 31 in points and so reaches over the
    // panel's corner at 60, 30. Its stored content has to be placed again and blended there
    // without leaving traces at the old position.
    const Bitmap& moved = incremental.render(*window);
    EXPECT_EQ(incremental.lastStats().contentsRedrawn, 0u);
    Renderer fresh2(2);
    EXPECT_TRUE(samePixels(moved, fresh2.render(*window), differing)) << differing << " pixels differ";
}

// The renderer may skip what an opaque picture covers completely. This checks that the skipped
// ground and view come back when the picture is cleared, although neither of them has changed.
TEST_F(IncrementalRenderingTests, WhatAPictureHidUnderItShowsOnceThePictureGoes) {
    // The window's ground and a view below the video lie wholly under an opaque picture.
    auto window = Window::create({80, 40});
    window->setBackgroundColor(Color::rgba(0, 0, 1));
    auto below = View::create({10, 10, 20, 20});
    below->setBackgroundColor(Color::rgba(1, 0, 0));
    window->addSubview(below);
    auto video = VideoLayer::create();
    video->setFrame({0, 0, 80, 40});
    window->layer().addSublayer(video);
    std::vector<std::uint8_t> green(8 * 4 * 4, 0);
    // Starting at 1 in steps of 2 sets bytes 1 and 3 of each pixel, green and alpha, and leaves
    // red and blue at 0.
    for (std::size_t i = 1; i < green.size(); i += 2) green[i] = 255;  // green, opaque
    video->setVideoFrame(8, 4, 32, green.data());  // the layer's shape: it covers the whole window
    Renderer renderer(1);
    expectColor(renderer.render(*window), 20, 20, Color::rgba(0, 1, 0));
    expectColor(renderer.bitmap(), 50, 20, Color::rgba(0, 1, 0));
    EXPECT_EQ(renderer.lastStats().layersDrawn, 0u);  // nothing under the picture is drawn

    // Nothing but the video changes here, so the renderer itself has to notice that the layers
    // below need drawing.
    video->clearVideoFrame();
    const Bitmap& uncovered = renderer.render(*window);
    expectColor(uncovered, 20, 20, Color::rgba(1, 0, 0));
    expectColor(uncovered, 50, 20, Color::rgba(0, 0, 1));
    Renderer fresh(1);
    int differing = 0;
    EXPECT_TRUE(samePixels(uncovered, fresh.render(*window), differing)) << differing << " pixels differ";
}

// A renderer that recognised content by its address or size could mistake a new view for a
// destroyed one. The second scene is drawn by the renderer of the first and must match a fresh
// one.
TEST_F(IncrementalRenderingTests, ASceneBuiltAnewMatchesAFreshRendererWhateverTheOldOneDrew) {
    // The new scene's views have the old ones' sizes, so their bitmaps take the old memory.
    auto build = [](const std::string& text, Color ground) {
        auto window = Window::create({120, 60});
        auto label = Label::create(text);
        label->setFont(Font::named("Roboto", 14).value());
        label->setTextColor(Color::white(1));
        label->setFrame({10, 10, 80, 20});
        window->addSubview(label);
        auto panel = View::create({60, 30, 50, 25});
        panel->setBackgroundColor(ground);
        auto inner = Label::create(text);
        inner->setFrame({5, 5, 40, 15});
        panel->addSubview(inner);
        window->addSubview(panel);
        window->layoutIfNeeded();
        return window;
    };
    // The inner block destroys the first window before the second is built, which is what makes
    // its memory available for reuse.
    Renderer reused(2);
    {
        // Wide white letters and a nearly white panel cover much more than the later "i" and dark
        // panel, so anything left over from this scene would stand out.
        auto old = build("WWWWWWWW", Color::rgba(1, 1, 1, 0.8));
        reused.render(*old);
    }
    auto window = build("i", Color::rgba(0, 0, 0, 0.3));
    const Bitmap& drawn = reused.render(*window);
    Renderer fresh(2);
    int differing = 0;
    EXPECT_TRUE(samePixels(drawn, fresh.render(*window), differing)) << differing << " pixels differ";
}

}  // namespace
}  // namespace zuvo::ui

namespace zuvo::ui {
namespace {

// Pushes frames on one thread while another renders, without any coordination by the test.
// Pictures taken in between are not checked, as their content depends on timing; the final state
// is.
TEST(VideoLayerThreadTests, FramesPushedFromAnotherThreadWhileRendering) {
    auto window = Window::create({64, 36});
    auto video = VideoLayer::create();
    video->setFrame({0, 0, 64, 36});
    window->layer().addSublayer(video);
    // Atomic because the observer may run on the producer's thread while this one goes on.
    std::atomic<std::uint64_t> lastNotified{0};
    auto observer = video->observeFrames([&](std::uint64_t serial) { lastNotified = serial; });
    // Must stay at 255 or below: the frame number is also the byte value of its pixels and would
    // wrap beyond that.
    constexpr int kFrames = 200;
    std::thread producer([&] {
        std::vector<std::uint8_t> rgba(32 * 18 * 4);
        for (int i = 1; i <= kFrames; ++i) {
            std::fill(rgba.begin(), rgba.end(), std::uint8_t(i));
            video->setVideoFrame(32, 18, 32 * 4, rgba.data());
        }
    });
    Renderer renderer(1);
    for (int i = 0; i < 100; ++i) renderer.render(*window);
    producer.join();
    // With the producer joined, one more render has to pick up the last frame. Its bytes are 200,
    // so red is expected at 200 / 255, about 0.78.
    const Bitmap& last = renderer.render(*window);
    EXPECT_EQ(lastNotified.load(), std::uint64_t(kFrames));
    EXPECT_EQ(video->frameSerial(), std::uint64_t(kFrames));
    EXPECT_NEAR(last.pixel(32, 18).red, kFrames / 255.0, 0.01);
}

// A renderer redraws the video when the serial it drew differs: a frame pushed while another
// thread clears must still get a serial of its own, or it is never drawn.
TEST(VideoLayerThreadTests, EachFramePushedWhileAnotherThreadClearsGetsItsOwnSerial) {
    auto video = VideoLayer::create();
    std::mutex mutex;
    // A set keeps equal serials once, so its size reaches the number of changes only if every one
    // had a serial of its own.
    std::set<std::uint64_t> notified;
    auto observer = video->observeFrames([&](std::uint64_t serial) {
        // Frames and clears come from two threads, so the observer can be entered by both at the
        // same time.
        std::lock_guard lock(mutex);
        notified.insert(serial);
    });
    constexpr int kFrames = 2000;
    std::atomic<bool> started{false}, done{false};
    std::thread producer([&] {
        std::vector<std::uint8_t> rgba(64 * 36 * 4, 0x80);
        started = true;
        for (int i = 0; i < kFrames; ++i) video->setVideoFrame(64, 36, 64 * 4, rgba.data());
        done = true;
    });
    // Waits until the producer is running, so that clears do not all happen before the first
    // frame.
    while (!started) {}
    std::uint64_t clears = 0;
    // Clears as often as possible until the producer is done and counts them, since their number
    // varies from run to run.
    for (; !done; ++clears) video->clearVideoFrame();
    producer.join();
    // A clear takes a serial like a frame does. With 500 clears, for example, both the last serial
    // and the number of distinct notifications have to be 2500.
    EXPECT_EQ(video->frameSerial(), kFrames + clears);
    EXPECT_EQ(notified.size(), kFrames + clears);
}

}  // namespace
}  // namespace zuvo::ui

namespace zuvo::ui {
namespace {

/// Draws a red fill only once asked to; until then it draws nothing, like a plain container.
struct SometimesRed : View {
    // Changing this does not by itself cause a redraw; the view has to be marked with
    // setNeedsDisplay as well.
    bool red = false;
    void draw(GraphicsContext& context, const Rect& rect) override {
        if (!red) return View::draw(context, rect);
        // Fills the whole bounds rather than the rectangle passed in, so the view paints
        // completely whatever part it is asked for.
        context.fill(bounds(), Color::rgba(1, 0, 0));
    }
};

class ContentProbeTests : public test::VirtualTimeTest {};

// Checks two sides of one saving: views that draw nothing get no bitmap, yet a view of the same
// type that begins to draw must not be overlooked because the others were empty.
TEST_F(ContentProbeTests, ContainersThatDrawNothingCostNoBitmapAndAViewThatStartsDrawingIsDrawn) {
    auto window = Window::create({200, 100});
    auto first = std::make_shared<SometimesRed>();
    first->setFrame({0, 0, 200, 100});
    window->addSubview(first);
    Renderer renderer(1);
    renderer.render(*window);
    EXPECT_EQ(renderer.lastStats().contentsRedrawn, 2u);  // the window and the view: each the first of its kind
    // Further containers of a kind that drew nothing are tried on a scratch pixel only.
    for (int i = 0; i < 3; ++i) {
        auto more = std::make_shared<SometimesRed>();
        more->setFrame({0, 0, 200, 100});
        window->addSubview(more);
    }
    renderer.render(*window);
    // Three views were added and none of them counts as redrawn, nor does the first one or the
    // window, whose contents have not changed.
    EXPECT_EQ(renderer.lastStats().contentsRedrawn, 0u);
    expectColor(renderer.bitmap(), 100, 50, Color::black());
    // One of them starts drawing: it is drawn, in full.
    auto last = std::static_pointer_cast<SometimesRed>(window->subviews().back());
    last->red = true;
    // Tells the renderer to ask this view again; the earlier finding that it draws nothing no
    // longer holds.
    last->setNeedsDisplay();
    const Bitmap& out = renderer.render(*window);
    // Only the marked view is drawn. The other views of its type stay without content.
    EXPECT_EQ(renderer.lastStats().contentsRedrawn, 1u);
    expectColor(out, 100, 50, Color::rgba(1, 0, 0));
    // The far corner shows that the fill reached the full 200 by 100 size and not just a trial
    // pixel.
    expectColor(out, 199, 99, Color::rgba(1, 0, 0));
}

}  // namespace
}  // namespace zuvo::ui
