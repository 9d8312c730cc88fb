/*
 * Renders the player skin over a video picture into bitmaps and judges the outcome by counting
 * nearly white pixels where the controls should be. The video is kept dim, so bright pixels can
 * only come from the skin, and a hidden skin must leave none. Each test builds a host window, puts
 * the video behind its views, and lets pending work and animations finish in virtual time before
 * it renders. The bitmaps are also written as PNG files for looking at.
 */
#include "Platform/UI/Render/Renderer.h"
#include "Platform/UI/VideoLayer.h"
#include "SkinTestSupport.h"

#include <cstdint>
#include <vector>

namespace zuvo {
namespace {

/// A dim picture with a little structure, as video under the skin: a diagonal blue-green ramp.
std::vector<std::uint8_t> videoPicture(int width, int height) {
    // Four bytes per pixel in the order red, green, blue, alpha, with no padding between rows.
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            // At 640 by 360, red runs from 40 to 99, green from 70 to 119 and blue from 110 down
            // to 71. The bright-pixel threshold of 0.85 is about 217 of 255, so no video pixel
            // comes near it. Brighter colours here would spoil the checks that expect a count of
            // 0.
            p[0] = std::uint8_t(40 + 60 * x / width);
            p[1] = std::uint8_t(70 + 50 * y / height);
            p[2] = std::uint8_t(110 - 40 * x / width);
            p[3] = 255;
        }
    }
    return rgba;
}

/// The picture as video under the window's views.
void addVideo(const test::SkinHost& host) {
    auto video = ui::VideoLayer::create();
    video->setFrame(host.window->bounds());
    auto picture = videoPicture(640, 360);
    video->setVideoFrame(640, 360, 640 * 4, picture.data());
    // Index 0 puts the video behind the layers that the window already has, so the skin is drawn
    // over it.
    host.window->layer().insertSublayer(video, 0);
}

// A device class with its window sizes in points. The insets are applied only in fullscreen.
struct Device {
    const char* name;
    DeviceType type;
    ui::Size normal, fullscreen;
    ui::EdgeInsets fullscreenInsets;
};

const Device kDevices[] = {
    {"iPhoneX", DeviceType::iphone, {375, 211}, {812, 375}, {0, 44, 21, 44}},
    {"iPadSM", DeviceType::ipadM, {810, 456}, {1080, 810}, {24, 0, 20, 0}},
};

// A kind of content to show. Live and loop have no time, and the test then leaves the buffer alone
// as well.
struct Content {
    const char* name;
    ZuvoContentUIType type;
    std::optional<ZuvoPlayerSkinTimeModel> time;
};

const Content kContents[] = {
    {"standard-45s", ZuvoContentUIType::standard, ZuvoPlayerSkinTimeModel{7, 45}},
    {"standard-600s", ZuvoContentUIType::standard, ZuvoPlayerSkinTimeModel{187, 600}},
    {"live", ZuvoContentUIType::live, std::nullopt},
    {"loop", ZuvoContentUIType::loop, std::nullopt},
};

/// Bright, nearly white pixels (the skin's artwork and text) inside `rect` (points) of the bitmap.
int brightPixels(const ui::Bitmap& bitmap, const ui::Rect& rect, double scale) {
    int count = 0;
    // The rectangle is in points and the bitmap in pixels, so both ends are multiplied by the
    // scale. At scale 2, an extent from 10 to 20 covers pixels 20 to 39. The rectangle must lie
    // inside the bitmap, since nothing is clipped here.
    for (int y = int(rect.minY() * scale); y < int(rect.maxY() * scale); ++y)
        for (int x = int(rect.minX() * scale); x < int(rect.maxX() * scale); ++x) {
            ui::Color c = bitmap.pixel(x, y);
            // All three channels have to be high, so a strongly coloured pixel does not count as
            // skin artwork.
            if (c.red > 0.85 && c.green > 0.85 && c.blue > 0.85) ++count;
        }
    return count;
}

class SkinRenderTests : public test::VirtualTimeTest {};

TEST_F(SkinRenderTests, EachContentModeAndDeviceClassRendersItsSkin) {
    const double scale = 2;
    for (const auto& device : kDevices) {
        // Lives for all renders of this device, since both building the host and laying it out
        // depend on the class.
        test::LayoutDeviceScope scope(device.type);
        for (const auto& content : kContents) {
            // Two devices, four kinds of content and two modes make 16 pictures, each with a file
            // name of its own.
            for (ZuvoViewMode mode : {ZuvoViewMode::normal, ZuvoViewMode::fullscreen}) {
                bool full = mode == ZuvoViewMode::fullscreen;
                ZuvoPlayerSkinViewModel model;
                model.viewMode = mode;
                model.volume = 0.6f;
                model.state = ZuvoPlayerSkinState::playing;
                model.contentType = content.type;
                model.time = content.time;
                model.localeLanguage = "en";
                ui::Size size = full ? device.fullscreen : device.normal;
                auto host = test::makeSkinHost(size, full ? device.fullscreenInsets : ui::EdgeInsets{}, model);
                // The buffer is set 60 ahead of the position. That gives 247 of 600 for the long
                // clip but 67 for the one that lasts 45, so a buffer past the end is drawn as
                // well.
                if (content.time) host.skin->changeBuffer(content.time->position + 60);
                addVideo(host);
                runUntilIdle();

                ui::Renderer renderer(scale);
                // render hands out a reference, so everything to be read from this picture is read
                // before the same renderer is used again.
                const ui::Bitmap& out = renderer.render(*host.window);
                std::string name = std::string("skin-") + device.name + "-" + content.name + (full ? "-fullscreen" : "");
                ASSERT_TRUE(out.writePng(test::renderedPath(name))) << name;

                // The playback button is required in every combination, so its controls are used
                // without a check. The labels, the live icon and the settings row depend on the
                // content and mode, and are counted only where they exist.
                auto controls = host.skin->zuvoPlaybackControls.lock();
                EXPECT_GT(brightPixels(out, test::frameInWindow(*controls->playbackButton), scale), 100) << name;
                if (auto labels = host.skin->zuvoTimelineLabelsArea.lock())
                    EXPECT_GT(brightPixels(out, test::frameInWindow(*labels), scale), 100) << name;
                if (auto icon = host.skin->liveIcon.lock())
                    EXPECT_GT(brightPixels(out, test::frameInWindow(*icon), scale), 50) << name;
                // The row can exist without any buttons in it, and then there is nothing bright to
                // find.
                if (auto row = host.skin->zuvoViewSettingsControls.lock(); row && !row->arrangedSubviews().empty())
                    EXPECT_GT(brightPixels(out, test::frameInWindow(*row), scale), 100) << name;

                // Hidden, the skin leaves the video alone.
                host.skin->hide();
                runUntilIdle();
                // Hiding is animated, so time has to move on before the skin is completely gone
                // and the count can be 0.
                advance(0.3);
                const ui::Bitmap& hidden = renderer.render(*host.window);
                EXPECT_EQ(brightPixels(hidden, {{0, 0}, size}, scale), 0) << name;
            }
        }
    }
}

TEST_F(SkinRenderTests, APanShowsTheVolumePanelWhileTheRestFades) {
    test::LayoutDeviceScope scope(DeviceType::iphone);
    auto model = test::standardModel(600, 187, ZuvoViewMode::fullscreen);
    model.volume = 0.5f;
    auto host = test::makeSkinHost({812, 375}, {0, 44, 21, 44}, model);
    addVideo(host);
    auto volume = host.skin->zuvoVolumeSliderView.lock();
    // The pan has to begin on the volume view itself, so the start point is taken from its place
    // in the window.
    ui::Point start = test::centerInWindow(*volume);
    host.window->sendPointerEvent({ui::PointerEvent::Type::down, start});
    // y grows downwards, so these two moves go up, to 12 and then 40 points above the start. No
    // release follows yet, because the picture is to show the pan in progress.
    host.window->sendPointerEvent({ui::PointerEvent::Type::move, {start.x, start.y - 12}});
    host.window->sendPointerEvent({ui::PointerEvent::Type::move, {start.x, start.y - 40}});
    runUntilIdle();
    // Lets the fade of the other controls finish; the playback controls must then show no bright
    // pixel at all.
    advance(0.3);
    ui::Renderer renderer(2);
    const ui::Bitmap& out = renderer.render(*host.window);
    ASSERT_TRUE(out.writePng(test::renderedPath("skin-iPhoneX-volume-pan")));
    ui::Rect panel = test::frameInWindow(*volume->sliderView);
    EXPECT_GT(brightPixels(out, panel, 2), 300);  // the raised track and the loudspeaker
    EXPECT_EQ(brightPixels(out, test::frameInWindow(*host.skin->zuvoPlaybackControls.lock()), 2), 0);
    // Ends the gesture only after both counts, since the state under test exists only while the
    // pointer is down.
    host.window->sendPointerEvent({ui::PointerEvent::Type::up, {start.x, start.y - 40}});
}

}  // namespace
}  // namespace zuvo
