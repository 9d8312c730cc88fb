/*
 * Renders icons and a complete sample scene to bitmaps and judges them by their pixels. The icon
 * test loads each image by name, and measure() draws it at a given height and reduces the result
 * to a few alpha statistics that are held against limits. The scene test samples single pixels of
 * a frame rendered at scale 2. The last two tests look images up without a directory and check
 * lookup and resizing.
 */
#include "Platform/UI/Drawing/GraphicsImageRenderer.h"
#include "Platform/UI/Render/Renderer.h"
#include "SampleScene.h"
#include "Support/VirtualTimeTest.h"

#include <cairo.h>

#include <filesystem>

namespace zuvo::ui {
namespace {

const std::string kImages = std::string(ZUVO_TEST_RESOURCES_DIR) + "/Images";

struct Coverage {
    double maxAlpha = 0;
    double opaqueShare = 0;  // share of pixels at least half covered
    bool whiteWhereOpaque = true;
    double cornerAlpha = 0;
};

// Draws the image at the given height with its own proportions and scans each pixel of the result.
// The image must have a non-zero height, since that is a divisor; the icon test asserts that the
// image is not empty before it calls this.
Coverage measure(const Image& image, int height) {
    Size s = image.size();
    double width = height * s.width / s.height;
    auto bitmap = GraphicsImageRenderer({width, double(height)}, 1).image([&](GraphicsContext& c) {
        image.draw(c, {0, 0, width, double(height)});
    });
    cairo_surface_t* surface = bitmap->surface();
    // Cairo requires a flush before the pixel memory is read directly, or pending drawing might be
    // missing from it.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Rows can be padded, so a row starts at y * stride and not at y * w * 4.
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Coverage c;
    int covered = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + y * stride + x * 4;  // B, G, R, A, premultiplied
            double a = p[3] / 255.0;
            c.maxAlpha = std::max(c.maxAlpha, a);
            if (a >= 0.5) {
                ++covered;
                // Premultiplied white has every channel equal to the alpha; the live badge's dot is red.
                if (p[1] + 3 < p[3] && p[0] + 3 < p[3] && p[2] + 3 < p[3]) c.whiteWhereOpaque = false;
            }
        }
    }
    c.opaqueShare = double(covered) / (w * h);
    // Byte 3 is the alpha of the first pixel, the top left corner, which should be clear in an
    // icon.
    c.cornerAlpha = data[3] / 255.0;
    return c;
}

class ArtworkTests : public test::VirtualTimeTest {};

TEST_F(ArtworkTests, EveryIconIsWhiteArtworkOnAClearGround) {
    for (const auto& name : sample::iconNames()) {
        auto image = Image::named(name, kImages);
        ASSERT_TRUE(image) << name;
        ASSERT_FALSE(image->isEmpty()) << name;
        EXPECT_TRUE(image->isVector()) << name;
        Coverage c = measure(*image, 48);
        EXPECT_LT(c.cornerAlpha, 0.05) << name;
        bool disabled = name.find("-disable") != std::string::npos;
        // Disabled icons peak at an alpha of about 0.4. That is below the 0.5 at which measure()
        // counts a pixel as covered, so their opaqueShare is 0 and the share limits below apply to
        // the other icons only.
        EXPECT_NEAR(c.maxAlpha, disabled ? 0.4 : 1.0, 0.02) << name;
        if (!disabled) {
            EXPECT_GT(c.opaqueShare, 0.08) << name;
            EXPECT_LT(c.opaqueShare, 0.95) << name;
            if (name != "live") {
                EXPECT_TRUE(c.whiteWhereOpaque) << name;
            }
        }
    }
}

TEST_F(ArtworkTests, SeekArtworkHasTheProportionsOfItsImageView) {
    // The seek icons are shown stretched to 19.81 x 11.72 points.
    for (const char* name : {"seek-back", "seek-forward", "seek-back-disable", "seek-forward-disable"}) {
        auto image = Image::named(name, kImages);
        ASSERT_TRUE(image);
        // The wanted ratio is about 1.69, so anything from roughly 1.67 to 1.71 passes.
        EXPECT_NEAR(image->size().width / image->size().height, 19.81 / 11.72, 0.02) << name;
    }
    EXPECT_FALSE(Image::named("no-such-icon", kImages));
}

TEST_F(ArtworkTests, SampleSceneShowsTheVideoUnderTheControls) {
    auto scene = sample::makeSkinScene({640, 360}, kImages, true);
    auto frame = sample::makeVideoFrame(1280, 720, 0);
    // The third argument is the length of a row in bytes: 1280 pixels of 4 bytes each.
    scene.video->setVideoFrame(1280, 720, 1280 * 4, frame.data());
    // Scale 2 turns the 640 x 360 point scene into 1280 x 720 pixels. The pixel() coordinates
    // below are therefore pixels, twice the point values.
    Renderer renderer(2);
    const Bitmap& out = renderer.render(*scene.window);
    // The directory has to exist before the PNG is written into it.
    std::filesystem::create_directories(ZUVO_TEST_OUTPUT_DIR);
    ASSERT_TRUE(out.writePng(std::string(ZUVO_TEST_OUTPUT_DIR) + "/sample-scene.png"));
    EXPECT_EQ(out.width(), 1280);
    EXPECT_EQ(out.height(), 720);
    // The pause glyph's bars are white in the middle of the picture.
    Color bar = out.pixel(640 - 14, 360 - 3);
    EXPECT_GT(bar.red + bar.green + bar.blue, 2.9);
    // At mid-height the first colour bar shows through the clear middle of the blackout.
    Color left = out.pixel(10, 360);
    EXPECT_GT(left.red, 0.85);
    EXPECT_GT(left.blue, 0.85);
    // The timeline's thumb stands out of its 3-point track.
    Color thumbEdge = out.pixel(190, 604 - 7);
    EXPECT_GT(thumbEdge.red + thumbEdge.green + thumbEdge.blue, 2.7);
}

}  // namespace
}  // namespace zuvo::ui

namespace zuvo::ui {
namespace {

TEST(KitBundleImageTests, ArtworkIsFoundByNameInTheKitBundle) {
    auto play = Image::named("play");
    ASSERT_TRUE(play);
    EXPECT_EQ(play, Image::named("play"));  // loaded once
    EXPECT_FALSE(Image::named("no-such-icon"));
    EXPECT_FALSE(Image::named(""));
}

TEST(KitBundleImageTests, ResizedImageKeepsProportionsAtTheScreenScale) {
    auto seek = Image::named("seek-forward");
    ASSERT_TRUE(seek);
    auto resized = seek->resizedToWidth(19.81);
    // At a scale of 1, for example, 19.81 would become 20, which is 0.19 off and within the
    // tolerance.
    EXPECT_NEAR(resized->size().width, 19.81, 0.5);  // whole pixels at the screen's scale
    EXPECT_NEAR(resized->size().height, 19.81 * seek->size().height / seek->size().width, 0.5);
    EXPECT_FALSE(resized->isVector());
    EXPECT_TRUE(Image::empty()->resizedToWidth(10)->isEmpty());
    // A width of 0 gives an empty image and not a null one, so the result can be used without a
    // check.
    EXPECT_TRUE(seek->resizedToWidth(0)->isEmpty());
}

}  // namespace
}  // namespace zuvo::ui
