/*
 * Checks the geometry of the skin for phone and tablet classes against tables of exact frames.
 * Each case first picks a device class through LayoutDeviceScope, then builds a host, and only
 * then reads frames, because the class has to be in force while the skin is laid out. The parts
 * are reached through weak pointers that are locked and checked before use. Further tests cover
 * the inside of a seek button, the live layout, and the fallback when no device class is known.
 */
#include "Packages/ZuvoUI/Common/Device.h"
#include "SkinTestSupport.h"

namespace zuvo {
namespace {

using test::frameInWindow;

/// The frames of a skin's elements in window coordinates, for one device class and window.
struct LayoutCase {
    const char* name;
    DeviceType device;
    ui::Size window;
    ui::EdgeInsets insets;
    ZuvoViewMode mode;
    // All are in window points, even for nested parts: the three buttons lie inside controls and
    // mainSlider inside timeline, but none is relative to its parent.
    ui::Rect controls, playButton, seekBack, seekForward, labels, timeline, mainSlider, row, brightness, volume;
    // The distance from the timeline's bottom edge to the window's bottom, safe area included.
    ui::Length margin;
};

// The numbers in a row hang together, so a changed constant moves several of them. In the first
// row the timeline ends at 143 + 20 = 163, which leaves a margin of 211 - 163 = 48. The side
// sliders fill the space beside the controls, 75.5 + 224 + 75.5 = 375, and end at the timeline's
// top, 143. In full screen the bottom inset of 21 raises the margin to 69.
const LayoutCase kCases[] = {
    {"phone, normal", DeviceType::iphone, {375, 211}, {}, ZuvoViewMode::normal,
     {75.5, 80, 224, 48}, {163.5, 80, 48, 48}, {75.5, 80, 48, 48}, {251.5, 80, 48, 48},
     {16, 176, 171.5, 14}, {0, 143, 375, 20}, {16, 151.5, 343, 3}, {247, 163, 120, 40},
     {0, 0, 75.5, 143}, {299.5, 0, 75.5, 143}, 48},
    {"phone, full screen", DeviceType::iphone, {812, 375}, {0, 44, 21, 44}, ZuvoViewMode::fullscreen,
     {294, 147, 224, 48}, {382, 147, 48, 48}, {294, 147, 48, 48}, {470, 147, 48, 48},
     {60, 319, 346, 14}, {44, 286, 724, 20}, {60, 294.5, 692, 3}, {640, 306, 120, 40},
     {44, 0, 250, 286}, {518, 0, 250, 286}, 69},
    {"tablet, normal", DeviceType::ipadM, {810, 456}, {}, ZuvoViewMode::normal,
     {133, 148, 544, 160}, {325, 148, 160, 160}, {133, 148, 160, 160}, {517, 148, 160, 160},
     {16, 410.75, 389, 18.75}, {0, 371.25, 810, 23}, {16, 381.25, 778, 3}, {605.4, 394, 194.6, 52},
     {0, 54, 133, 317.25}, {677, 54, 133, 317.25}, 61.75},
    {"tablet, full screen", DeviceType::ipadS, {1080, 810}, {24, 0, 20, 0}, ZuvoViewMode::fullscreen,
     {268, 325, 544, 160}, {460, 325, 160, 160}, {268, 325, 160, 160}, {652, 325, 160, 160},
     {16, 744.75, 524, 18.75}, {0, 705.25, 1080, 23}, {16, 715.25, 1048, 3}, {875.4, 728, 194.6, 52},
     {0, 78, 268, 627.25}, {812, 78, 268, 627.25}, 81.75},
};

// Uses EXPECT rather than ASSERT, so one run reports every edge that is off; the tolerance absorbs
// rounding in fractions such as 605.4.
void expectRect(const ui::Rect& actual, const ui::Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-6) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-6) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6) << what;
}

class SkinViewLayoutTests : public test::VirtualTimeTest {};

TEST_F(SkinViewLayoutTests, ElementsSitWhereTheDeviceClassConstantsPutThem) {
    for (const auto& c : kCases) {
        // Declared before the host, so the class is set when the skin is built and the host is
        // destroyed before the scope ends.
        test::LayoutDeviceScope device(c.device);
        auto host = test::makeSkinHost(c.window, c.insets, test::standardModel(120, 30, c.mode));
        // Visibility and margin are read at the end of the loop body, after queued work has had
        // its chance to publish them.
        runUntilIdle();
        auto& skin = *host.skin;
        auto controls = skin.zuvoPlaybackControls.lock();
        auto timeline = skin.zuvoTimelineSliderView.lock();
        auto labels = skin.zuvoTimelineLabelsArea.lock();
        auto row = skin.zuvoViewSettingsControls.lock();
        auto brightness = skin.zuvoBrightnessSliderView.lock();
        auto volume = skin.zuvoVolumeSliderView.lock();
        // A missing part ends the whole test here, before the dereferences below; later cases are
        // then not run.
        ASSERT_TRUE(controls && timeline && labels && row && brightness && volume) << c.name;
        std::string n = c.name;
        expectRect(frameInWindow(*controls), c.controls, n + ": controls");
        expectRect(frameInWindow(*controls->playbackButton), c.playButton, n + ": playback button");
        expectRect(frameInWindow(*controls->seekBackButton), c.seekBack, n + ": seek back");
        expectRect(frameInWindow(*controls->seekForwardButton), c.seekForward, n + ": seek forward");
        expectRect(frameInWindow(*labels), c.labels, n + ": labels");
        expectRect(frameInWindow(*timeline), c.timeline, n + ": timeline");
        expectRect(frameInWindow(*timeline->mainSlider), c.mainSlider, n + ": main slider");
        expectRect(frameInWindow(*row), c.row, n + ": button row");
        expectRect(frameInWindow(*brightness), c.brightness, n + ": brightness slider");
        expectRect(frameInWindow(*volume), c.volume, n + ": volume slider");
        EXPECT_TRUE(skin.areMainElementsVisible().value()) << n;
        EXPECT_NEAR(skin.timelineTopMargin().value(), c.margin, 1e-6) << n;
    }
}

TEST_F(SkinViewLayoutTests, TheSeekButtonIconAndTitleFollowTheirConstants) {
    test::LayoutDeviceScope device(DeviceType::iphone);
    auto host = test::makeSkinHost({375, 211}, {}, test::standardModel(120, 30));
    // These frames are relative to the parent, not the window. The origin is ((48 - 19.81) / 2,
    // (48 - 11.72) / 2) = (14.095, 18.14), so the icon ends at 18.14 + 11.72 = 29.86 and the title
    // starts at 36.
    auto forward = host.skin->zuvoPlaybackControls.lock()->seekForwardButton;
    // The icon 19.81 x 11.72 centred in the 48-point button, the title 6.14 below it.
    expectRect(forward->currentIcon->frame(), {14.095, 18.14, 19.81, 11.72}, "icon");
    EXPECT_NEAR(forward->currentLabel->frame().minY(), 29.86 + 6.14, 1e-6);
    EXPECT_NEAR(forward->currentLabel->frame().midX(), 24, 1e-6);
    EXPECT_EQ(forward->currentLabel->text(), "15 sec");
    auto font = forward->currentLabel->attributedText()->attributesAt(0).font;
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 10);
}

TEST_F(SkinViewLayoutTests, LiveSlidersEndAboveTheButtonRowAndTheIconSitsBottomLeft) {
    struct Case {
        DeviceType device;
        ui::Size window;
        CustomizableAreaSettings settings;
        ui::Rect icon;
        ui::Length sliderBottom;
    };
    // On the phone the row's top is 211 - 8 - 40 = 163 and the sliders end right there, without
    // the tablet's gap of 54. The icon keeps 16 points from the left and bottom on both: 408 + 32
    // = 456 - 16 and 171 + 24 = 211 - 16.
    const Case cases[] = {
        // iPadSM: the row's top is 456 - 10 - 52 = 394; the sliders end 54 above it.
        {DeviceType::ipadM, {810, 456}, {true, true, true}, {16, 408, 54, 32}, 340},
        // Without any button the row has no height: it sits 10 above the safe-area bottom.
        {DeviceType::ipadM, {810, 456}, {false, false, false}, {16, 408, 54, 32}, 392},
        {DeviceType::iphone, {375, 211}, {true, true, true}, {16, 171, 40, 24}, 163},
    };
    for (const auto& c : cases) {
        test::LayoutDeviceScope device(c.device);
        ZuvoPlayerSkinViewModel model;
        model.contentType = ZuvoContentUIType::live;
        model.state = ZuvoPlayerSkinState::playing;
        auto host = test::makeSkinHost(c.window, {}, model, c.settings);
        EXPECT_TRUE(host.skin->zuvoTimelineSliderView.expired());
        auto icon = host.skin->liveIcon.lock();
        ASSERT_TRUE(icon);
        expectRect(frameInWindow(*icon), c.icon, "live icon");
        for (const auto& weak : {host.skin->zuvoBrightnessSliderView, host.skin->zuvoVolumeSliderView}) {
            auto slider = weak.lock();
            ASSERT_TRUE(slider);
            EXPECT_NEAR(frameInWindow(*slider).maxY(), c.sliderBottom, 1e-6);
        }
    }
}

TEST_F(SkinViewLayoutTests, AnUnrecognisedDeviceIsLaidOutAsAPhone) {
    ::unsetenv("SIMULATOR_MODEL_IDENTIFIER");
    // Has to follow the unsetenv, so that the device is determined again without the variable.
    Device::current().refresh();
    // The fallback is only exercised while no class is chosen; a choice still in force would make
    // the test pass for the wrong reason.
    ASSERT_FALSE(LayoutDevice::chosenType().has_value());
    auto host = test::makeSkinHost({375, 211}, {}, test::standardModel(120, 30));
    auto controls = host.skin->zuvoPlaybackControls.lock();
    // The same frames as in the "phone, normal" row of kCases.
    expectRect(frameInWindow(*controls), {75.5, 80, 224, 48}, "controls");
    expectRect(frameInWindow(*host.skin->zuvoTimelineSliderView.lock()), {0, 143, 375, 20}, "timeline");
}

}  // namespace
}  // namespace zuvo
