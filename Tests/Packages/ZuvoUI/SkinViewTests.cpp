/*
 * Checks how the skin behaves: which elements a model brings up, how taps and pans reach the
 * delegate or the screen, how hiding and showing publish their state, and that repeated layout and
 * teardown leave nothing behind. The tests drive the skin through its change, hide and show
 * commands or through pointer events on the window. Queued work and animations run on virtual
 * time, so a test calls runUntilIdle before it reads a posted result and advance to move a fade
 * along. Most expectations compare the recorder's whole list of calls, which also catches extra
 * ones.
 */
#include "Platform/UI/Screen.h"
#include "SkinTestSupport.h"

#include <functional>

namespace zuvo {
namespace {

using test::centerInWindow;
using test::makeSkinHost;
using test::standardModel;

class SkinViewTests : public test::VirtualTimeTest {
protected:
    // A fixture member, so the phone class is in force before the test body starts and until after
    // its hosts are gone.
    test::LayoutDeviceScope device{DeviceType::iphone};
    const ui::Size phone{375, 211};
};

// Expected values are written by position, so a reordered or inserted field silently changes the
// meaning of the rows in the test below.
struct Composition {
    bool seekButtons, row, settings, pip, fullscreen, sliders, timeline, labels, live;
    friend bool operator==(const Composition&, const Composition&) = default;
};

// Reads the composition from what the skin still holds: an element counts as present when its weak
// pointer can be locked. The seek buttons and the side sliders count only as pairs, so one missing
// partner gives the same false as two.
Composition compositionOf(const ZuvoPlayerSkinView& skin) {
    auto controls = skin.zuvoPlaybackControls.lock();
    auto row = skin.zuvoViewSettingsControls.lock();
    // Without a row the answer is false and the tag lookup is skipped.
    auto has = [&](int tag) { return row && const_cast<CustomizableAreaControlsView&>(*row).viewWithTag(tag); };
    return {controls && controls->seekBackButton && controls->seekForwardButton,
            bool(row),
            has(SettingsButton::id()),
            has(PipButton::id()),
            has(FullscreenButton::id()),
            !skin.zuvoBrightnessSliderView.expired() && !skin.zuvoVolumeSliderView.expired(),
            !skin.zuvoTimelineSliderView.expired(),
            !skin.zuvoTimelineLabelsArea.expired(),
            !skin.liveIcon.expired()};
}

// The limit lies at 60 seconds: 59.9 leaves only the timeline and labels, while 60 brings in the
// seek buttons, the row and the side sliders. Without a time there is nothing to seek in, so the
// seek buttons, timeline and labels go but the row and sliders stay. The settings flags can only
// take buttons away; a loop has no settings button even when all three are allowed.
TEST_F(SkinViewTests, TheContentTypeAndDurationChooseTheElements) {
    auto model = [](ZuvoContentUIType type, std::optional<double> duration) {
        ZuvoPlayerSkinViewModel m = standardModel(duration.value_or(0));
        m.contentType = type;
        // standardModel always fills in a time, here with duration 0, so an absent one must be
        // cleared afterwards.
        if (!duration) m.time.reset();
        return m;
    };
    struct Case {
        const char* name;
        ZuvoPlayerSkinViewModel model;
        CustomizableAreaSettings settings;
        Composition expected;
    };
    const CustomizableAreaSettings all{true, true, true};
    const Case cases[] = {
        {"45 s", model(ZuvoContentUIType::standard, 45), all, {false, false, false, false, false, false, true, true, false}},
        {"59.9 s", model(ZuvoContentUIType::standard, 59.9), all,
         {false, false, false, false, false, false, true, true, false}},
        {"60 s", model(ZuvoContentUIType::standard, 60), all, {true, true, true, true, true, true, true, true, false}},
        {"standard without time", model(ZuvoContentUIType::standard, std::nullopt), all,
         {false, true, true, true, true, true, false, false, false}},
        {"live", model(ZuvoContentUIType::live, std::nullopt), all, {false, true, true, true, true, true, false, false, true}},
        {"loop never shows settings", model(ZuvoContentUIType::loop, std::nullopt), all,
         {false, true, false, true, true, true, false, false, false}},
        {"only the host's buttons", model(ZuvoContentUIType::standard, 600), {false, true, false},
         {true, true, false, true, false, true, true, true, false}},
    };
    for (const auto& c : cases) {
        auto host = makeSkinHost(phone, {}, c.model, c.settings);
        EXPECT_EQ(compositionOf(*host.skin), c.expected) << c.name;
    }
}

TEST_F(SkinViewTests, SeekButtonsAreEnabledByWhereThePositionStands) {
    struct Case {
        double position, duration;
        bool back, forward;
    };
    // At 0 there is nothing to go back to and at 120 of 120 nothing ahead, so one button is off at
    // each end.
    for (const Case& c : {Case{0, 120, false, true}, Case{30, 120, true, true}, Case{120, 120, true, false}}) {
        auto host = makeSkinHost(phone, {}, standardModel(c.duration, c.position));
        auto controls = host.skin->zuvoPlaybackControls.lock();
        EXPECT_EQ(controls->seekBackButton->isEnabled(), c.back) << c.position;
        EXPECT_EQ(controls->seekForwardButton->isEnabled(), c.forward) << c.position;
    }
    // The second half starts from a disabled back button and enables it in place; icon name, title
    // colour and enabled flag have to change together on the same button object.
    auto host = makeSkinHost(phone, {}, standardModel(120, 0));
    auto back = host.skin->zuvoPlaybackControls.lock()->seekBackButton;
    EXPECT_EQ(ZuvoSeekButton::iconName(back->type, back->isEnabled()), "seek-back-disable");
    EXPECT_EQ(back->currentLabel->attributedText()->attributesAt(0).foregroundColor, ZuvoSeekButton::disableWhite);
    host.skin->changeSeekBack(true);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_EQ(back->currentLabel->attributedText()->attributesAt(0).foregroundColor, ZuvoSeekButton::defaultWhite);
    ASSERT_TRUE(back->currentIcon->image());
}

// The language comes from the model, so two players may show different ones in the same process.
TEST_F(SkinViewTests, SeekButtonsTitleIsLocalizedInThePlayersLanguage) {
    for (auto [language, title] : {std::pair{"en", "15 sec"}, std::pair{"ru", "15 сек"}}) {
        auto model = standardModel(120, 30);
        model.localeLanguage = language;
        auto host = makeSkinHost(phone, {}, model);
        auto controls = host.skin->zuvoPlaybackControls.lock();
        EXPECT_EQ(controls->seekBackButton->currentLabel->text(), title) << language;
        EXPECT_EQ(controls->seekForwardButton->currentLabel->text(), title) << language;
        // A state change must not lose the title or fall back to another language, so it is read
        // again after disabling.
        controls->seekBackButton->changeState(false);
        EXPECT_EQ(controls->seekBackButton->currentLabel->text(), title) << language;
    }
}

// Both the height and the bottom inset change, but only the inset shows in the result: 48 + 21 =
// 69. The extra 89 points of height move the timeline down with the bottom edge.
TEST_F(SkinViewTests, TheMarginFollowsTheTimelineWhenTheSkinIsResized) {
    auto host = makeSkinHost(phone, {}, standardModel(120, 30));
    runUntilIdle();
    EXPECT_EQ(host.skin->timelineTopMargin().value(), 48);
    host.window->setSafeAreaInsets({0, 0, 21, 0});
    host.window->setFrame({0, 0, 375, 300});
    host.window->layoutIfNeeded();
    runUntilIdle();
    EXPECT_EQ(host.skin->timelineTopMargin().value(), 69);
}

TEST_F(SkinViewTests, ThePlaybackButtonFollowsTheStateAndIgnoresTapsWithoutAType) {
    struct Case {
        ZuvoPlayerSkinState state;
        std::optional<ZuvoPlaybackButtonType> type;
        ui::Length imageWidth;
        const char* call;
    };
    using S = ZuvoPlayerSkinState;
    using T = ZuvoPlaybackButtonType;
    // Loading, seeking and idle have no type: the button still carries an image, but its width is
    // 0 within the tolerance, and a tap must record nothing.
    const Case cases[] = {
        {S::ready, T::play, 24.63, "playbackButtonPressed(play)"},
        {S::paused, T::play, 24.63, "playbackButtonPressed(play)"},
        {S::playing, T::pause, 15, "playbackButtonPressed(pause)"},
        {S::completed, T::restart, 25, "playbackButtonPressed(restart)"},
        {S::loading, std::nullopt, 0, nullptr},
        {S::seeking, std::nullopt, 0, nullptr},
        {S::idle, std::nullopt, 0, nullptr},
    };
    for (const auto& c : cases) {
        auto model = standardModel(120, 30);
        model.state = c.state;
        auto host = makeSkinHost(phone, {}, model);
        auto button = host.skin->zuvoPlaybackControls.lock()->playbackButton;
        EXPECT_EQ(button->type, c.type) << int(c.state);
        ASSERT_TRUE(button->currentImage());
        // Scaled to the width, to the nearest device pixel.
        EXPECT_NEAR(button->currentImage()->size().width, c.imageWidth, 0.5) << int(c.state);
        // Goes through the window's event path rather than calling the button, so hit testing is
        // covered as well.
        host.tap(centerInWindow(*button));
        std::vector<std::string> expected;
        if (c.call) expected.push_back(c.call);
        EXPECT_EQ(host.delegate->calls, expected) << int(c.state);
    }
}

TEST_F(SkinViewTests, ButtonsReachTheDelegate) {
    struct Case {
        ZuvoViewMode mode;
        std::function<ui::View*(ZuvoPlayerSkinView&)> button;
        const char* call;
    };
    // Returns a finder for a tag rather than a view, because each case builds its own skin later.
    // The tag is captured by value, since the finder outlives the call.
    auto row = [](int tag) {
        return [tag](ZuvoPlayerSkinView& s) { return s.zuvoViewSettingsControls.lock()->viewWithTag(tag); };
    };
    // The full-screen button asks for the opposite of the current mode, hence its two rows.
    const Case cases[] = {
        {ZuvoViewMode::normal, row(SettingsButton::id()), "settingsTapped()"},
        {ZuvoViewMode::normal, row(PipButton::id()), "viewModeChanged(pip)"},
        {ZuvoViewMode::normal, row(FullscreenButton::id()), "viewModeChanged(fullscreen)"},
        {ZuvoViewMode::fullscreen, row(FullscreenButton::id()), "viewModeChanged(normal)"},
        {ZuvoViewMode::normal, [](ZuvoPlayerSkinView& s) { return s.zuvoPlaybackControls.lock()->seekBackButton.get(); },
         "seekButtonPressed(back)"},
        {ZuvoViewMode::normal,
         [](ZuvoPlayerSkinView& s) { return s.zuvoPlaybackControls.lock()->seekForwardButton.get(); },
         "seekButtonPressed(forward)"},
    };
    for (const auto& c : cases) {
        // Position 30 of 120 keeps both seek buttons enabled; at either end one of the taps would
        // be lost.
        auto host = makeSkinHost(phone, {}, standardModel(120, 30, c.mode));
        host.tap(centerInWindow(*c.button(*host.skin)));
        EXPECT_EQ(host.delegate->calls, std::vector<std::string>{c.call}) << c.call;
    }
}

TEST_F(SkinViewTests, TheFullScreenButtonShowsTheMode) {
    auto host = makeSkinHost(phone, {}, standardModel(120, 30));
    auto button = host.skin->zuvoViewSettingsControls.lock()->fullscreenButton;
    EXPECT_FALSE(button->isFullscreenOn);
    // The command changes the button without telling the delegate: the list at the end holds only
    // the tap's call, which now asks for normal.
    host.skin->changeFullscreen(true);
    EXPECT_TRUE(button->isFullscreenOn);
    host.tap(centerInWindow(*button));
    EXPECT_EQ(host.delegate->calls, std::vector<std::string>{"viewModeChanged(normal)"});
}

TEST_F(SkinViewTests, HidingClearsVisibilityAndMarginAndShowingRestoresThem) {
    auto host = makeSkinHost(phone, {}, standardModel(120, 30));
    runUntilIdle();
    std::vector<bool> visibility;
    std::vector<ui::Length> margins;
    // Both subscriptions are kept in locals so that they last through hide and show. The lists
    // start with the current values, true and 48, before anything is hidden.
    auto a = host.skin->areMainElementsVisible().sink([&](const bool& v) { visibility.push_back(v); });
    auto b = host.skin->timelineTopMargin().sink([&](const ui::Length& m) { margins.push_back(m); });
    runUntilIdle();
    host.skin->hide();
    runUntilIdle();
    for (const auto& sub : host.skin->subviews()) {
        // The vertical sliders stay opaque while the main elements fade, so a pan on one of them
        // can go on with the rest hidden.
        bool slider = dynamic_cast<ZuvoVerticalSliderView*>(sub.get()) != nullptr;
        EXPECT_EQ(sub->alpha(), slider ? 1 : 0);
    }
    EXPECT_FALSE(host.skin->areMainElementsVisible().value());
    EXPECT_EQ(host.skin->timelineTopMargin().value(), 0);
    host.skin->show();
    runUntilIdle();
    EXPECT_TRUE(host.skin->areMainElementsVisible().value());
    EXPECT_EQ(host.skin->timelineTopMargin().value(), 48);
    // Exact lists, so a value published twice or an intermediate margin during the change fails
    // the test.
    EXPECT_EQ(visibility, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(margins, (std::vector<ui::Length>{48, 0, 48}));
}

TEST_F(SkinViewTests, TheFadeTakesAFifthOfASecondOnTheMainQueue) {
    auto host = makeSkinHost(phone, {}, standardModel(120, 30));
    auto controls = host.skin->zuvoPlaybackControls.lock();
    host.skin->hide();
    EXPECT_EQ(controls->alpha(), 1);  // posted, not done at once
    runUntilIdle();
    EXPECT_EQ(controls->alpha(), 0);
    // The model value jumps to its target when the fade starts, while the presented opacity only
    // moves with virtual time, which has not advanced yet.
    EXPECT_EQ(controls->layer().presentationOpacity(), 1);
    // Half of the 0.2 seconds; a linear fade would stand at 0.5 here.
    advance(0.1);
    double midway = controls->layer().presentationOpacity();
    EXPECT_GT(midway, 0.5);  // ease-in: slow at first
    EXPECT_LT(midway, 1);
    // Brings the total to 0.21 seconds, just past the end, so the check does not hang on rounding
    // at exactly 0.2.
    advance(0.11);
    EXPECT_EQ(controls->layer().presentationOpacity(), 0);
}

// A pan over the slider's full height of 143 is worth 2, twice the volume range, and upward is
// louder. From 0.5, a pan of 12 + 35.75 = 47.75 points adds about 0.67, which passes 1 and is cut
// to 1, so the recorded call is "volumeChanged(1.000000)".
TEST_F(SkinViewTests, APanOnTheVolumeSliderHidesTheRestAndChangesTheVolume) {
    auto host = makeSkinHost(phone, {}, standardModel(120, 30));
    auto volume = host.skin->zuvoVolumeSliderView.lock();
    ui::Point start = centerInWindow(*volume);
    host.window->sendPointerEvent({ui::PointerEvent::Type::down, start});
    // The first 12 points are enough to start the pan and hide the other elements, before the
    // pointer is released.
    host.window->sendPointerEvent({ui::PointerEvent::Type::move, {start.x, start.y - 12}});
    runUntilIdle();
    EXPECT_FALSE(host.skin->areMainElementsVisible().value());
    EXPECT_EQ(host.skin->zuvoPlaybackControls.lock()->alpha(), 0);
    EXPECT_EQ(volume->alpha(), 1);
    host.window->sendPointerEvent({ui::PointerEvent::Type::move, {start.x, start.y - 12 - 143 / 4.0}});
    host.window->sendPointerEvent({ui::PointerEvent::Type::up, {start.x, start.y - 12 - 143 / 4.0}});
    float expected = 0.5f + float((12 + 143 / 4.0) / 143 * 2);
    // Two moves and a release give a single call, so neither starting nor ending the pan reports a
    // value of its own.
    ASSERT_EQ(host.delegate->calls.size(), 1u);
    EXPECT_EQ(host.delegate->calls[0], "volumeChanged(" + std::to_string(std::min(1.0f, expected)) + ")");
}

// Works in both directions: the pan writes to the screen, and a brightness set from elsewhere
// comes back to the slider. Downward is darker, so 26.3 points take 26.3 / 143 * 2, about 0.37,
// off 0.8. The delegate hears nothing of it.
TEST_F(SkinViewTests, APanOnTheBrightnessSliderSetsTheScreenBrightnessWhichTheSliderFollows) {
    ui::Screen::main().setBrightness(0.8);
    auto host = makeSkinHost(phone, {}, standardModel(120, 30));
    auto brightness = host.skin->zuvoBrightnessSliderView.lock();
    runUntilIdle();
    EXPECT_FLOAT_EQ(brightness->slider->value(), 0.8f);
    ui::Point start = centerInWindow(*brightness);
    host.drag(start, {{start.x, start.y + 12}, {start.x, start.y + 12 + 14.3}});
    EXPECT_NEAR(ui::Screen::main().brightness(), 0.8 - (12 + 14.3) / 143 * 2, 1e-5);
    EXPECT_TRUE(host.delegate->calls.empty());
    ui::Screen::main().setBrightness(0.9);
    runUntilIdle();
    EXPECT_FLOAT_EQ(brightness->slider->value(), 0.9f);
    // The main screen is shared by all tests in the process, so a fixed brightness is put back for
    // those that follow.
    ui::Screen::main().setBrightness(0.5);
}

TEST_F(SkinViewTests, ReturningToARegularVerticalSizeClassAsksForNormalMode) {
    auto host = makeSkinHost(phone, {}, standardModel(120, 30, ZuvoViewMode::fullscreen));
    using C = ui::UserInterfaceSizeClass;
    // The second value decides. It stays compact in the first two calls, where a change of the
    // first value alone records nothing, and the request for normal mode comes when it turns from
    // compact to regular.
    host.window->setTraitCollection({C::regular, C::compact});
    host.window->setTraitCollection({C::compact, C::compact});
    EXPECT_TRUE(host.delegate->calls.empty());
    host.window->setTraitCollection({C::compact, C::regular});
    EXPECT_EQ(host.delegate->calls, std::vector<std::string>{"viewModeChanged(normal)"});
}

// Adds up the whole subtree, because a constraint may be held by any view on the way down, not
// just by the root.
std::size_t constraintCount(const ui::View& view) {
    std::size_t n = view.constraints().size();
    for (const auto& sub : view.subviews()) n += constraintCount(*sub);
    return n;
}

std::size_t viewCount(const ui::View& view) {
    std::size_t n = 1;
    for (const auto& sub : view.subviews()) n += viewCount(*sub);
    return n;
}

TEST_F(SkinViewTests, ManyLayoutPassesAddNoConstraintsViewsOrSubscriptions) {
    auto host = makeSkinHost(phone, {}, standardModel(120, 30));
    runUntilIdle();
    // The baseline is taken after the first layout and queued work, so what the skin sets up once
    // is not mistaken for growth.
    std::size_t constraints = constraintCount(*host.window), views = viewCount(*host.window);
    std::size_t subscriptions = host.skin->cancellables.size();
    for (int pass = 0; pass < 200; ++pass) {
        // The width alternates between 375 and 376, so each pass after the first changes the frame
        // and has real layout to do.
        host.window->setFrame({0, 0, 375.0 + pass % 2, 211});
        // Runs from 30 to 229, past the duration of 120 from pass 91 on, so out-of-range positions
        // are covered too.
        host.skin->changeTime(30 + pass);
        host.window->layoutIfNeeded();
        // Passes 0, 50, 100 and 150 add a full hide and show, the step most likely to leave a
        // subscription behind.
        if (pass % 50 == 0) {
            host.skin->hide();
            runUntilIdle();
            host.skin->show();
            runUntilIdle();
        }
    }
    runUntilIdle();
    EXPECT_EQ(constraintCount(*host.window), constraints);
    EXPECT_EQ(viewCount(*host.window), views);
    EXPECT_EQ(host.skin->cancellables.size(), subscriptions);
    // The visibility still follows the elements after all those passes.
    host.skin->hide();
    runUntilIdle();
    EXPECT_FALSE(host.skin->areMainElementsVisible().value());
}

// Only weak pointers leave the inner block, so they expire only if nothing else owns the skin or
// its controls.
TEST_F(SkinViewTests, ADroppedSkinIsFreedWithItsParts) {
    std::weak_ptr<ZuvoPlayerSkinView> weakSkin;
    std::weak_ptr<ZuvoPlaybackControlsView> weakControls;
    {
        auto host = makeSkinHost(phone, {}, standardModel(120, 30));
        weakSkin = host.skin;
        weakControls = host.skin->zuvoPlaybackControls;
        // Posts a fade that is still pending when the host goes away; the queued work must neither
        // fail nor keep the skin alive for good.
        host.skin->hide();
        host.skin->removeFromSuperview();
    }
    runUntilIdle();
    // Longer than the 0.2 second fade, so an animation that still held a view would have ended.
    advance(1);
    EXPECT_TRUE(weakSkin.expired());
    EXPECT_TRUE(weakControls.expired());
}

TEST_F(SkinViewTests, CommandsWithoutTheirElementDoNothing) {
    ZuvoPlayerSkinViewModel model;
    model.contentType = ZuvoContentUIType::loop;
    // A loop without buttons has no timeline, seek buttons or full-screen button, which leaves the
    // first five commands without a target.
    auto host = makeSkinHost(phone, {}, model, {false, false, false});
    host.skin->changeTime(5);
    host.skin->changeBuffer(5);
    host.skin->changeSeekBack(true);
    host.skin->changeSeekForward(true);
    host.skin->changeFullscreen(true);
    host.skin->changeValue(ZuvoVerticalSliderType::volume, 0.4f);
    // The volume slider does exist in a loop, so this command takes effect and shows that the skin
    // still works after the others.
    EXPECT_FLOAT_EQ(host.skin->zuvoVolumeSliderView.lock()->slider->value(), 0.4f);
    EXPECT_TRUE(host.skin->zuvoTimelineSliderView.expired());
    // The row is present even with all its buttons turned off, so it can be locked and only the
    // button pointer is null.
    EXPECT_FALSE(host.skin->zuvoViewSettingsControls.lock()->fullscreenButton);
}

}  // namespace
}  // namespace zuvo
