/*
 * Drives the skin plugin as a whole: states, times and buffer go in through the fake player, taps
 * and drags through the window. Results are read from the skin's views, the player's commands, the
 * host callbacks and the bus record. The first ready creates the skin and a later one replaces it,
 * so tests call makePlugin(), then ready(), and fetch views again after another ready. The fake
 * player records commands, and the tests themselves send the state that would follow. Delays run
 * on the virtual clock and are checked by waits just short of and just past them.
 */
#include "Packages/Player/PlayerPluginKind.h"
#include "Packages/ZuvoProvider/CommonPlayerContent.h"
#include "ZuvoPlayerSkinPluginFixture.h"

#include <cmath>
#include <limits>

namespace zuvo {
namespace {

using test::SkinPluginTest;
using Commands = std::vector<std::string>;

class ZuvoPlayerSkinPluginTests : public SkinPluginTest {};

TEST_F(ZuvoPlayerSkinPluginTests, ItsKindMakesAFreshViewablePluginEachTime) {
    auto kind = PlayerPluginKind::of<ZuvoPlayerSkinPlugin>();
    // Null settings are accepted. Before a ready the view is empty but already carries its one
    // gesture recognizer, so taps are heard by the root view and not by the skin.
    auto first = kind.make(player, bus, nullptr), second = kind.make(player, bus, nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    auto viewable = std::dynamic_pointer_cast<ViewablePlayerPlugin>(first);
    ASSERT_TRUE(viewable);
    EXPECT_TRUE(viewable->view());
    EXPECT_TRUE(viewable->view()->subviews().empty());
    EXPECT_EQ(viewable->view()->gestureRecognizers().size(), 1u);
}

TEST_F(ZuvoPlayerSkinPluginTests, NoSkinUntilTheFirstReadyAndAFreshSkinOnEachReady) {
    makePlugin();
    EXPECT_FALSE(plugin->skin());
    // A tap and a time change that arrive before there is a skin must be harmless and must not
    // create one.
    tapBackground();
    player->_currentTime.send(5);
    settle();
    EXPECT_FALSE(plugin->skin());
    ready(0, 120);
    auto first = plugin->skin();
    ASSERT_TRUE(first);
    EXPECT_EQ(plugin->view()->subviews().size(), 1u);
    EXPECT_EQ(first->frame(), (ui::Rect{0, 0, 375, 211}));
    sendState(PlayerState::playing());
    // `first` keeps the old skin alive, so the new one cannot reuse its address and its missing
    // superview can be checked. The back button is enabled because this skin is made at 30 s.
    ready(30, 120);
    ASSERT_TRUE(plugin->skin());
    EXPECT_NE(plugin->skin(), first);
    EXPECT_EQ(first->superview(), nullptr);
    ASSERT_EQ(plugin->view()->subviews().size(), 1u);
    EXPECT_EQ(plugin->view()->subviews()[0], plugin->skin());
    EXPECT_EQ(controls().seekBackButton->isEnabled(), true);
}

TEST_F(ZuvoPlayerSkinPluginTests, AnotherDeviceClassGetsASkinOfItsSizesAtOnceShowingThePlayerAsItIs) {
    makePlugin();
    LayoutDevice::setType(DeviceType::ipadS);  // before the first ready there is no skin to remake
    settle();
    EXPECT_FALSE(plugin->skin());
    LayoutDevice::setType(DeviceType::iphone);
    ready(0, 120);
    sendState(PlayerState::playing());
    player->_currentTime.send(30);
    settle();
    const auto phoneSkin = plugin->skin();
    EXPECT_EQ(controls().playbackButton->frame().width(), 48);

    // No state or time is sent after this change, so the new skin has to take both from what the
    // player holds now: 30 s and playing. The button width, 48 before and 160 after, shows that it
    // was built with the other class's sizes.
    LayoutDevice::setType(DeviceType::ipadS);
    settle();
    ASSERT_NE(plugin->skin(), phoneSkin);
    EXPECT_EQ(phoneSkin->superview(), nullptr);
    ASSERT_EQ(plugin->view()->subviews().size(), 1u);
    EXPECT_EQ(controls().playbackButton->frame().width(), 160);
    EXPECT_TRUE(controls().seekBackButton->isEnabled());  // made at 30 s, not at the start
    EXPECT_EQ(controls().playbackButton->type, ZuvoPlaybackButtonType::pause);  // still playing

    const auto tabletSkin = plugin->skin();
    LayoutDevice::setType(DeviceType::ipadS);  // the same class: nothing to remake
    settle();
    EXPECT_EQ(plugin->skin(), tabletSkin);
}

TEST_F(ZuvoPlayerSkinPluginTests, ATapShowsTheControlsWhichHideAfterTwoAndAHalfSecondsWhilePlaying) {
    makePlugin();
    ready(0, 120);
    EXPECT_TRUE(controlsVisible());
    sendState(PlayerState::playing());
    // The hide delay is 2.5 s: at 2.4 s the controls are still up, at 2.4 + 0.2 = 2.6 s they are
    // gone. The tap below starts a full new delay, so the same two waits apply again.
    wait(2.4);
    EXPECT_TRUE(controlsVisible());
    wait(0.2);
    EXPECT_FALSE(controlsVisible());
    tapBackground();
    EXPECT_TRUE(controlsVisible());
    wait(2.4);
    EXPECT_TRUE(controlsVisible());
    wait(0.2);
    EXPECT_FALSE(controlsVisible());
}

TEST_F(ZuvoPlayerSkinPluginTests, ControlsShownWhilePausedByTheUserStayUp) {
    makePlugin();
    ready(0, 120);
    sendState(PlayerState::playing());
    wait(3);
    ASSERT_FALSE(controlsVisible());
    // A pause by the user brings hidden controls back and starts no hide delay, hence the long
    // wait of 30 s.
    sendState(PlayerState::paused(true));
    EXPECT_TRUE(controlsVisible());
    wait(30);
    EXPECT_TRUE(controlsVisible());
    // A pause the player made by itself hides them again after the delay.
    sendState(PlayerState::paused(false));
    wait(2.4);
    EXPECT_TRUE(controlsVisible());
    wait(0.2);
    EXPECT_FALSE(controlsVisible());
}

TEST_F(ZuvoPlayerSkinPluginTests, ATapOnVisibleControlsHidesThemAtOnceWhateverTheState) {
    for (auto state : {PlayerState::paused(true), PlayerState::playing(), PlayerState::completed()}) {
        makePlugin();
        ready(0, 120);
        // The controls are up after this in all three states, so the first tap hides them and the
        // following ones alternate. Hiding by tap must not depend on the delay, which would not
        // run out here at all.
        sendState(state);
        ASSERT_TRUE(controlsVisible()) << state.description();
        tapBackground();
        EXPECT_FALSE(controlsVisible()) << state.description();
        tapBackground();
        EXPECT_TRUE(controlsVisible()) << state.description();
        tapBackground();
        EXPECT_FALSE(controlsVisible()) << state.description();
        // The window is shared by the rounds; without this the old root view would stay in it
        // beside the next plugin's.
        plugin->view()->removeFromSuperview();
    }
}

TEST_F(ZuvoPlayerSkinPluginTests, SeekButtonsMoveFifteenSecondsFromTheCurrentTimeUnclamped) {
    makePlugin();
    ready(0, 120);
    sendState(PlayerState::paused(true));
    player->_currentTime.send(10);
    settle();
    // Both taps count from 10, since the recorded seek does not move the fake player's time: 10 -
    // 15 = -5 and 10 + 15 = 25. The negative target is passed on as it is.
    tapView(*controls().seekBackButton);
    tapView(*controls().seekForwardButton);
    EXPECT_EQ(player->commands, (Commands{"seek -5", "seek 25"}));
}

TEST_F(ZuvoPlayerSkinPluginTests, SeekButtonsAreDisabledAtTheStartAtTheEndAndWhenCompleted) {
    makePlugin();
    ready(0, 120);
    auto& c = controls();
    EXPECT_FALSE(c.seekBackButton->isEnabled());
    EXPECT_TRUE(c.seekForwardButton->isEnabled());
    struct Step {
        double time;
        bool back, forward;
    };
    // The ends are inclusive: 0 disables back and 120, the duration, disables forward. A time past
    // the end, 130, is treated like the end.
    for (const Step& s : {Step{0, false, true}, Step{60, true, true}, Step{120, true, false}, Step{130, true, false}}) {
        player->_currentTime.send(s.time);
        settle();
        EXPECT_EQ(c.seekBackButton->isEnabled(), s.back) << s.time;
        EXPECT_EQ(c.seekForwardButton->isEnabled(), s.forward) << s.time;
    }
    // Going back to 100 enables the forward button again. Otherwise the 130 of the last step would
    // have left it disabled, and the check after completed would prove nothing.
    player->_currentTime.send(100);
    settle();
    ASSERT_TRUE(c.seekForwardButton->isEnabled());
    sendState(PlayerState::completed());
    EXPECT_FALSE(c.seekForwardButton->isEnabled());
    EXPECT_EQ(c.playbackButton->type, ZuvoPlaybackButtonType::restart);
}

TEST_F(ZuvoPlayerSkinPluginTests, ADurationThatIsAbsentZeroOrNotANumberMakesALiveSkin) {
    // NaN has a case of its own because comparisons with it are false: a test such as `duration <=
    // 0` would let it pass as a real duration.
    const std::optional<double> durations[] = {std::nullopt, 0.0, -3.0, std::numeric_limits<double>::quiet_NaN()};
    for (auto duration : durations) {
        makePlugin();
        ready(0, duration);
        auto skin = plugin->skin();
        ASSERT_TRUE(skin);
        // The skin's parts are held weakly, so an expired pointer means that the part was not
        // built.
        EXPECT_FALSE(skin->liveIcon.expired());
        EXPECT_TRUE(skin->zuvoTimelineSliderView.expired());
        EXPECT_TRUE(skin->zuvoTimelineLabelsArea.expired());
        plugin->view()->removeFromSuperview();
    }
}

TEST_F(ZuvoPlayerSkinPluginTests, ALoopingMp4MakesALoopSkinEvenWithADuration) {
    makePlugin();
    // The content goes in before the ready because the skin chooses its layout when it is made.
    // The duration of 90 s would otherwise give it a timeline.
    player->_content.send(std::make_shared<CommonPlayerContent>(
        ContentType::mp4(*Url::fromString("http://127.0.0.1/loop.mp4"), true), std::vector<PlayerStatisticRecordPtr>{},
        std::vector<PlayerSubtitleRecordPtr>{}));
    settle();
    ready(0, 90);
    auto skin = plugin->skin();
    EXPECT_TRUE(skin->zuvoTimelineSliderView.expired());
    EXPECT_TRUE(skin->liveIcon.expired());
    auto row = skin->zuvoViewSettingsControls.lock();
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->viewWithTag(SettingsButton::id()));  // never on a loop
    EXPECT_TRUE(row->viewWithTag(PipButton::id()));
    EXPECT_TRUE(row->viewWithTag(FullscreenButton::id()));
    // A plain MP4 afterwards changes nothing: the loop stays.
    player->_content.send(std::make_shared<CommonPlayerContent>(
        ContentType::mp4(*Url::fromString("http://127.0.0.1/a.mp4"), false), std::vector<PlayerStatisticRecordPtr>{},
        std::vector<PlayerSubtitleRecordPtr>{}));
    // This ready makes a new skin, so the loop is remembered by the plugin and not just by the
    // skin it was first used for.
    ready(0, 90);
    EXPECT_TRUE(plugin->skin()->zuvoTimelineSliderView.expired());
}

TEST_F(ZuvoPlayerSkinPluginTests, MapsPlayerStatesToSkinStatesJudgingReadyByTheBuffer) {
    using S = ZuvoPlayerSkinState;
    // The mapping is static and needs just a state and a player, so no plugin is made. The time
    // stays at 10 for the whole table.
    player->_currentTime.send(10);
    struct Case {
        PlayerState state;
        double cache;
        S skin;
    };
    // The buffer matters for ready alone and must lie strictly beyond the time: 11 against 10 is
    // ready, 10 against 10 is loading. The other states run with a buffer of 0 to show that it
    // does not change them; playing stays playing.
    const Case cases[] = {
        {PlayerState::ready(10, 60), 11, S::ready},    {PlayerState::ready(10, 60), 10, S::loading},
        {PlayerState::paused(true), 0, S::paused},     {PlayerState::paused(false), 0, S::paused},
        {PlayerState::seeking(4), 0, S::seeking},      {PlayerState::loading(), 0, S::loading},
        {PlayerState::buffering(), 0, S::loading},     {PlayerState::playing(), 0, S::playing},
        {PlayerState::completed(), 0, S::completed},   {PlayerState::content(nullptr), 0, S::idle},
        {PlayerState::error(PlayerError::unsupported("a.flv")), 0, S::idle}, {PlayerState::idle(), 0, S::idle},
        {PlayerState::uninitialized(), 0, S::idle},
    };
    for (const auto& c : cases) {
        player->_cache.send(c.cache);
        EXPECT_EQ(ZuvoPlayerSkinPlugin::mapToSkinState(c.state, *player), c.skin) << c.state.description();
    }
}

TEST_F(ZuvoPlayerSkinPluginTests, AReadyWhoseBufferIsNotBeyondTheTimeShowsTheLoadingState) {
    makePlugin();
    ready(10, 120, /*cache=*/10);
    EXPECT_FALSE(controls().playbackButton->type.has_value());
    tapView(*controls().playbackButton);  // no image, no action: the tap toggles the controls
    EXPECT_TRUE(player->commands.empty());
    // Only the buffer changes here. 25 lies beyond the time of 10, so the waiting ready has to be
    // judged again without a new player state.
    player->_cache.send(25);
    settle();
    EXPECT_EQ(controls().playbackButton->type, ZuvoPlaybackButtonType::play);
}

TEST_F(ZuvoPlayerSkinPluginTests, ADragFreezesTheLabelsThenSeeksOnceToTheReleaseValue) {
    makePlugin();
    ready(0, 200);
    sendState(PlayerState::playing());
    auto skin = plugin->skin();
    auto slider = skin->zuvoTimelineSliderView.lock()->mainSlider;
    auto labels = skin->zuvoTimelineLabelsArea.lock();
    // The touch must begin on the thumb, so its centre is worked out from the slider's own
    // geometry and then converted to window coordinates.
    ui::Rect thumb = slider->thumbRect(slider->bounds(), slider->trackRect(slider->bounds()), slider->value());
    ui::Point start = slider->convertTo(thumb.center(), nullptr);
    // Touching down is already enough to mark the drag and cancel the pending hide; otherwise the
    // controls could vanish under the finger.
    window->sendPointerEvent({ui::PointerEvent::Type::down, start});
    EXPECT_TRUE(plugin->isTimelineSliderMoving());
    EXPECT_FALSE(plugin->hasHideJob());
    window->sendPointerEvent({ui::PointerEvent::Type::move, {start.x + 40, start.y}});
    window->sendPointerEvent({ui::PointerEvent::Type::move, {start.x + 80, start.y}});
    settle();
    // Taken after the moves and before the player's time changes. As it is not "0:00", the label
    // has followed the drag, and the 3 s sent next must not overwrite it.
    std::string shown = labels->currentTimeLabel->text();
    player->_currentTime.send(3);  // the player still plays on
    settle();
    EXPECT_EQ(labels->currentTimeLabel->text(), shown);
    EXPECT_NE(shown, "0:00");
    // Read before the release, since afterwards the slider may follow the player again.
    float released = slider->value();
    window->sendPointerEvent({ui::PointerEvent::Type::up, {start.x + 80, start.y}});
    settle();
    EXPECT_FALSE(plugin->isTimelineSliderMoving());
    ASSERT_EQ(player->commands.size(), 1u);
    ASSERT_EQ(player->commands[0].rfind("seek ", 0), 0u);
    // "seek " has five characters, so the number starts at index 5. It has been through text,
    // hence the tolerance.
    EXPECT_NEAR(std::stod(player->commands[0].substr(5)), released, 1e-4);
    EXPECT_GT(released, 0);
    EXPECT_TRUE(plugin->hasHideJob());
    // The release starts a new 2.5 s delay, so 2.6 s later the controls are hidden.
    wait(2.6);
    EXPECT_FALSE(controlsVisible());
}

TEST_F(ZuvoPlayerSkinPluginTests, RotationFollowsOnlyWithAFullScreenCallback) {
    // Settings made without arguments carry no callbacks. With no host to carry out full screen, a
    // rotation must leave the mode alone.
    makePlugin(std::make_shared<ZuvoPlayerSkinPlugin::Settings>());
    ready(0, 120);
    plugin->changeGeometry(false);
    settle();
    EXPECT_EQ(plugin->viewMode, ZuvoViewMode::normal);

    makePlugin();
    ready(0, 120);
    // False leads to full screen and true back to normal. Repeating false changes nothing, so the
    // host is told once per actual change.
    plugin->changeGeometry(false);
    settle();
    EXPECT_EQ(plugin->viewMode, ZuvoViewMode::fullscreen);
    EXPECT_TRUE(plugin->skin()->zuvoViewSettingsControls.lock()->fullscreenButton->isFullscreenOn);
    plugin->changeGeometry(false);
    settle();
    EXPECT_EQ(hostCalls, Commands{"onFullscreen(true)"});
    plugin->changeGeometry(true);
    settle();
    EXPECT_EQ(hostCalls, (Commands{"onFullscreen(true)", "onFullscreen(false)"}));
    EXPECT_EQ(plugin->viewMode, ZuvoViewMode::normal);
}

TEST_F(ZuvoPlayerSkinPluginTests, TwoQuickRotationsToLandscapeTellTheHostOnce) {
    makePlugin();
    ready(0, 120);
    // There is no settle() between the calls, so the second arrives before queued work of the
    // first has run and must still not reach the host twice.
    plugin->changeGeometry(false);
    plugin->changeGeometry(false);
    settle();
    EXPECT_EQ(hostCalls, Commands{"onFullscreen(true)"});
    EXPECT_EQ(plugin->viewMode, ZuvoViewMode::fullscreen);
}

TEST_F(ZuvoPlayerSkinPluginTests, TheFullScreenButtonTogglesAndANewSkinKeepsTheMode) {
    makePlugin();
    ready(0, 120);
    tapView(*plugin->skin()->zuvoViewSettingsControls.lock()->fullscreenButton);
    EXPECT_EQ(hostCalls, Commands{"onFullscreen(true)"});
    EXPECT_EQ(plugin->viewMode, ZuvoViewMode::fullscreen);
    // The mode lives in the plugin and is handed to the new skin. If the new button started as
    // off, the tap below would ask for full screen a second time instead of leaving it.
    ready(1, 120);
    auto button = plugin->skin()->zuvoViewSettingsControls.lock()->fullscreenButton;
    EXPECT_TRUE(button->isFullscreenOn);
    EXPECT_EQ(plugin->skin()->viewMode, ZuvoViewMode::fullscreen);
    tapView(*button);
    EXPECT_EQ(hostCalls, (Commands{"onFullscreen(true)", "onFullscreen(false)"}));
}

TEST_F(ZuvoPlayerSkinPluginTests, PictureInPictureAsksTheHostAndKeepsTheViewMode) {
    makePlugin();
    ready(0, 120);
    tapView(*plugin->skin()->zuvoViewSettingsControls.lock()->viewWithTag(PipButton::id()));
    // The host is only asked for picture in picture; the view mode is not switched along with it.
    EXPECT_EQ(hostCalls, Commands{"onPip(true)"});
    EXPECT_EQ(plugin->viewMode, ZuvoViewMode::normal);
}

TEST_F(ZuvoPlayerSkinPluginTests, APauseByTheUserWithinASecondOfStartingLeavesThePauseButton) {
    makePlugin();
    ready(0, 120);
    sendState(PlayerState::playing());
    EXPECT_TRUE(plugin->isThrottling());
    EXPECT_EQ(controls().playbackButton->type, ZuvoPlaybackButtonType::pause);
    // The first playing opens a throttle window of one second. A pause at 0.5 s falls inside, so
    // the button keeps its pause image; 0.5 + 0.6 = 1.1 s is past it, and the next pause shows at
    // once.
    advance(0.5);
    sendState(PlayerState::paused(true));
    EXPECT_EQ(controls().playbackButton->type, ZuvoPlaybackButtonType::pause);
    wait(0.6);
    EXPECT_FALSE(plugin->isThrottling());
    sendState(PlayerState::playing());
    sendState(PlayerState::paused(true));
    EXPECT_EQ(controls().playbackButton->type, ZuvoPlaybackButtonType::play);
    // Only the first playing after a ready throttles; the next ready arms it again.
    EXPECT_FALSE(plugin->isThrottling());
    ready(0, 120);
    sendState(PlayerState::playing());
    EXPECT_TRUE(plugin->isThrottling());
}

TEST_F(ZuvoPlayerSkinPluginTests, ThePlaybackButtonDrivesThePlayerAndKeepsTheControlsUp) {
    makePlugin();
    ready(0, 120);
    tapView(*controls().playbackButton);
    EXPECT_EQ(player->commands, Commands{"play"});
    sendState(PlayerState::playing());
    EXPECT_TRUE(plugin->hasHideJob());
    // The pause command itself cancels the hide, before a paused state has come back from the
    // player. After completed, the restart button sends a plain "play" with no seek before it.
    tapView(*controls().playbackButton);
    EXPECT_EQ(player->commands, (Commands{"play", "pause"}));
    EXPECT_FALSE(plugin->hasHideJob());
    sendState(PlayerState::completed());
    tapView(*controls().playbackButton);
    EXPECT_EQ(player->commands, (Commands{"play", "pause", "play"}));
}

TEST_F(ZuvoPlayerSkinPluginTests, SettingsVolumeAndBufferReachTheirTargets) {
    makePlugin();
    // Sent before the ready, so the new skin has to pick up the current volume and not wait for
    // the next change.
    player->_volume.send(0.5f);
    ready(0, 120);
    auto skin = plugin->skin();
    EXPECT_FLOAT_EQ(skin->zuvoVolumeSliderView.lock()->slider->value(), 0.5f);
    tapView(*skin->zuvoViewSettingsControls.lock()->viewWithTag(SettingsButton::id()));
    EXPECT_EQ(hostCalls, Commands{"onSettings"});
    player->_cache.send(40);
    player->_volume.send(0.25f);
    settle();
    EXPECT_FLOAT_EQ(skin->zuvoTimelineSliderView.lock()->bufferSlinder->value(), 40);
    EXPECT_FLOAT_EQ(skin->zuvoVolumeSliderView.lock()->slider->value(), 0.25f);
    // A pan on the volume slider changes the player's volume.
    auto volume = skin->zuvoVolumeSliderView.lock();
    ui::Point p = volume->convertRectTo(volume->bounds(), nullptr).center();
    window->sendPointerEvent({ui::PointerEvent::Type::down, p});
    // The pointer goes up by 12 and then by 143 / 8 = 17.875, together 29.875, and the whole pan
    // yields a single command.
    window->sendPointerEvent({ui::PointerEvent::Type::move, {p.x, p.y - 12}});
    window->sendPointerEvent({ui::PointerEvent::Type::move, {p.x, p.y - 12 - 143 / 8.0}});
    window->sendPointerEvent({ui::PointerEvent::Type::up, {p.x, p.y - 12 - 143 / 8.0}});
    ASSERT_EQ(player->commands.size(), 1u);
    // The full distance from the touch counts, and 143 points are worth 2.0 of volume: 29.875 /
    // 143 * 2 is about 0.418, added to 0.25 gives about 0.668. "volume " has seven characters,
    // hence the index below.
    float expected = 0.25f + float((12 + 143 / 8.0) / 143 * 2);
    EXPECT_NEAR(std::stof(player->commands[0].substr(7)), expected, 1e-5);
}

TEST_F(ZuvoPlayerSkinPluginTests, TheSkinSpeaksThePlayersLocale) {
    for (auto [locale, title] : {std::pair{PlayerLocale::eng, "15 sec"}, std::pair{PlayerLocale::rus, "15 сек"}}) {
        // Set before the plugin is made, as the labels are read from a skin built under this
        // locale. The player is shared, so the value lasts until the next round.
        player->playerLocale = locale;
        makePlugin();
        ready(0, 120);
        EXPECT_EQ(controls().seekForwardButton->currentLabel->text(), title);
        plugin->view()->removeFromSuperview();
    }
}

TEST_F(ZuvoPlayerSkinPluginTests, SettingsOfAnotherPluginOrNoneEnableNoButton) {
    // Has the common base type but is not the skin's own settings, so the plugin must treat it
    // like none. The flag in the call below is false, since the fixture would otherwise fill in
    // callbacks for the null case.
    struct OtherSettings : PlayerPluginSettings {};
    for (PlayerPluginSettingsPtr settings : {PlayerPluginSettingsPtr(), PlayerPluginSettingsPtr(std::make_shared<OtherSettings>())}) {
        makePlugin(settings, false);
        ready(0, 120);
        auto row = plugin->skin()->zuvoViewSettingsControls.lock();
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->arrangedSubviews().empty());
        EXPECT_FALSE(plugin->settings().onSettings || plugin->settings().onPip || plugin->settings().onFullscreen);
        plugin->view()->removeFromSuperview();
    }
}

TEST_F(ZuvoPlayerSkinPluginTests, EachSkinAnnouncesItsVisibilityAndBottomRoomOnTheBus) {
    makePlugin();
    ready(0, 120);
    // A new skin announces hidden with no margin first, then visible with 48. Hiding adds false
    // and 0 to the record.
    EXPECT_EQ(panelVisibility, (std::vector<bool>{false, true}));
    EXPECT_EQ(margins, (std::vector<ui::Length>{0, 48}));
    sendState(PlayerState::playing());
    wait(2.6);
    EXPECT_EQ(panelVisibility, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(margins, (std::vector<ui::Length>{0, 48, 0}));
    // Cleared so that the next ready is seen alone: its skin announces the full pair again,
    // although the last announcement was already hidden.
    panelVisibility.clear();
    margins.clear();
    ready(0, 120);
    EXPECT_EQ(panelVisibility, (std::vector<bool>{false, true}));
    EXPECT_EQ(margins, (std::vector<ui::Length>{0, 48}));
}

TEST_F(ZuvoPlayerSkinPluginTests, AGonePluginOrPlayerMakesDeliveriesHarmless) {
    makePlugin();
    ready(0, 120);
    std::weak_ptr<ZuvoPlayerSkinPlugin> weak = plugin;
    // Keeps the view alive without its plugin. States, times and timers that arrive from here on
    // find no plugin and must not lead to a command.
    auto root = plugin->view();
    plugin.reset();
    EXPECT_TRUE(weak.expired());
    sendState(PlayerState::playing());
    player->_currentTime.send(20);
    wait(5);
    EXPECT_TRUE(player->commands.empty());

    makePlugin();
    ready(0, 120);
    auto skin = plugin->skin();
    // Drops the fixture's player while the skin stays on screen, so the taps below reach buttons
    // with no player behind them. Helpers that send through the player, such as sendState(),
    // cannot be used after this.
    player.reset();
    tapView(*controls().playbackButton);
    tapView(*controls().seekForwardButton);
    wait(5);
    EXPECT_EQ(plugin->skin(), skin);
}

}  // namespace
}  // namespace zuvo
