/*
 * Runs the shade, the subtitles, the skin, the activity indicator and the error overlay together
 * in one window, to check how they react to each other and which lies on top. The tests publish
 * states, times and content through a fake player; the shade and the subtitles also follow the
 * skin through the shared bus. The subtitle file comes from a local test server. Time is virtual,
 * so a change has to be followed by `settle` or `advance` before its effect on the views can be
 * checked.
 */
#include "Internal/Plugin/ZuvoPlayerSkinPlugin.h"
#include "Packages/Plugins/ZuvoActivityIndicatorPlugin/ZuvoActivityIndicatorPlugin.h"
#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoBlackoutPlugin.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/ZuvoSubtitlePlugin.h"
#include "Packages/ZuvoEventBus/ZuvoEventBus.h"
#include "Public/Plugin/ZuvoPlayerErrorPlugin.h"

#include "PluginTestSupport.h"
#include "SubtitleTestSupport.h"
#include "Support/FakePlayer.h"
#include "Support/HttpTestServer.h"
#include "Support/LayoutDeviceScope.h"
#include "Support/VirtualTimeTest.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

struct Content final : PlayerContent {
    // The tests use this record for its subtitles; the mp4 address only fills the required content
    // type.
    explicit Content(std::vector<PlayerSubtitleRecordPtr> subtitles) : subtitles_(std::move(subtitles)) {}
    ContentType content() const override { return ContentType::mp4(*Url::fromString("http://127.0.0.1/a.mp4"), false); }
    std::vector<PlayerStatisticRecordPtr> statistics() const override { return {}; }
    std::vector<PlayerSubtitleRecordPtr> subtitles() const override { return subtitles_; }
    std::vector<PlayerSubtitleRecordPtr> subtitles_;
};

/// The overlays in the builder's order over a backdrop, the skin among them, all on one bus:
/// the blackout and subtitle plugins made before the skin, so they hear its first events.
class OverlaysOverSkinTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // Has to be in place before `playWithSubtitles` selects the track. The single cue runs
        // from 0 to 10 s, so it covers both times the tests send, 2 and 3.
        server.answer("/en.srt", test::HttpTestServer::Answer::ok(
                                     "1\n00:00:00,000 --> 00:00:10,000\nThe subtitle sits above the timeline\n"));
        blackout = ZuvoBlackoutPlugin::create(player, bus, nullptr);
        subtitles = ZuvoSubtitlePlugin::create(player, bus, nullptr);
        skin = ZuvoPlayerSkinPlugin::create(player, bus, nullptr);
        activity = ZuvoActivityIndicatorPlugin::create(player, bus, nullptr);
        error = ZuvoPlayerErrorPlugin::create(player, bus, nullptr);
        auto backdrop = std::make_shared<test::Backdrop>();
        // The order of adding is the stacking order, bottom to top: the picture, the shade, the
        // subtitles, the skin, then the spinner and the error panel.
        for (const auto& view : {std::shared_ptr<ui::View>(backdrop), blackout->view(), subtitles->view(), skin->view()}) {
            pin(view);
        }
        window->addSubview(activity->view());  // centres itself
        pin(error->view());
        settle();
    }
    void pin(const std::shared_ptr<ui::View>& view) {
        // Left on, the view's own frame would become constraints that compete with the four below.
        // The view is added before they are activated because a constraint between two views needs
        // them in one hierarchy.
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        window->addSubview(view);
        ui::LayoutConstraint::activate({view->topAnchor().constraintEqualTo(window->topAnchor()),
                                        view->leadingAnchor().constraintEqualTo(window->leadingAnchor()),
                                        view->trailingAnchor().constraintEqualTo(window->trailingAnchor()),
                                        view->bottomAnchor().constraintEqualTo(window->bottomAnchor())});
    }
    // Layout and queued work feed each other: a pass can queue work, and that work can ask for
    // another pass. Four rounds are a fixed limit, not a check that nothing is left.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            window->layoutIfNeeded();
            runUntilIdle();
        }
    }
    // Brings the player to playing, 3 s into 60, with the English track selected. `ready` has to
    // be sent, as the skin has no view before the first one.
    void playWithSubtitles() {
        player->_content.send(std::make_shared<Content>(std::vector{test::track("English", server.url("/en.srt"))}));
        player->_duration.send(60);
        player->_currentTime.send(2);
        player->_cache.send(30);
        player->_state.send(PlayerState::ready(2, 60));
        player->_state.send(PlayerState::playing());
        settle();
        // Selects the track through the settings menu, as a viewer would: the plugin's first entry
        // is a submenu, and its record 1 carries the action to perform. `at` throws if either list
        // is shorter than expected.
        const auto top = subtitles->menu().at(0)->element();
        const auto entry = top.get<PlayerSettingsElementRecord::Submenu>()->records.at(1);
        entry->element().get<PlayerSettingsElementRecord::Action>()->perform(*entry);
        // The file has to be fetched first, so the loop runs until the selection is reported, for
        // 10 s at most. A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE(loop->runUntil([&] { return subtitles->selected() != nullptr; }, 10));
        player->_currentTime.send(3);
        settle();
    }
    /// Shows the skin's controls with a tap on the picture.
    void tap() {
        // Down and up at the same point make the tap; the point lies near the top, away from the
        // controls at the bottom.
        window->sendPointerEvent({ui::PointerEvent::Type::down, {320, 40}});
        window->sendPointerEvent({ui::PointerEvent::Type::up, {320, 40}});
        settle();
    }

    // Declared first, so it is constructed before the player, the window and the plugins, and
    // destroyed after them.
    test::LayoutDeviceScope device{DeviceType::iphone};
    test::HttpTestServer server;
    std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
    std::shared_ptr<ZuvoEventBus> bus = std::make_shared<ZuvoEventBus>("overlays");
    std::shared_ptr<ui::Window> window = ui::Window::create({640, 360});
    std::shared_ptr<ZuvoBlackoutPlugin> blackout;
    std::shared_ptr<ZuvoSubtitlePlugin> subtitles;
    std::shared_ptr<ZuvoPlayerSkinPlugin> skin;
    std::shared_ptr<ZuvoActivityIndicatorPlugin> activity;
    std::shared_ptr<ZuvoPlayerErrorPlugin> error;
};

TEST_F(OverlaysOverSkinTests, TheShadeAndTheSubtitlesFollowTheSkin) {
    EXPECT_EQ(blackout->view()->alpha(), 1) << "no skin view before the first ready";
    playWithSubtitles();
    ASSERT_NE(skin->skin(), nullptr);
    // Compared with the skin's own flag, so the check holds whether the controls are showing or
    // hidden at this moment.
    EXPECT_EQ(blackout->view()->alpha(), skin->skin()->areMainElementsVisible().value() ? 1 : 0);
    // Half a second past the skin's own delay, so the hiding is due by then.
    advance(ZuvoPlayerSkinPlugin::autoHideDelay + 0.5);
    settle();
    ASSERT_FALSE(skin->skin()->areMainElementsVisible().value());
    EXPECT_EQ(blackout->view()->alpha(), 0) << "the shade goes with the controls";
    tap();
    ASSERT_TRUE(skin->skin()->areMainElementsVisible().value());
    EXPECT_EQ(blackout->view()->alpha(), 1) << "and comes back with them";
    const ui::Length margin = skin->skin()->timelineTopMargin().value();
    EXPECT_GT(margin, 0);
    EXPECT_DOUBLE_EQ(subtitles->bottom(), margin);
    // The cast relies on the plugin's view being a `ZuvoSubtitleView`; the label is checked for
    // null because it is read right after.
    const auto& label = static_cast<ZuvoSubtitleView&>(*subtitles->view()).label;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "The subtitle sits above the timeline");
    // The gap under the label is 16 points plus the skin's margin: with a margin of 60 the label
    // would end at y = 284.
    EXPECT_NEAR(360 - label->frame().maxY(), 16 + margin, 0.5) << "lifted above the skin's controls";

    advance(0.3);
    settle();
    ui::Renderer renderer(2);
    test::render(renderer, *window, "overlays-over-skin");
}

TEST_F(OverlaysOverSkinTests, TheSpinnerAndTheErrorLieOnTop) {
    playWithSubtitles();
    player->_state.send(PlayerState::buffering());
    settle();
    EXPECT_TRUE(activity->loader->isAnimating());
    advance(0.3);
    settle();
    ui::Renderer renderer(2);
    test::render(renderer, *window, "buffering-over-skin");

    // The error follows directly on buffering, so the spinner has to stop on the error itself,
    // with no playing state between.
    player->_state.send(PlayerState::error(PlayerError::loop()));
    settle();
    EXPECT_FALSE(error->view()->isHidden());
    EXPECT_FALSE(activity->loader->isAnimating());
    const auto& bitmap = test::render(renderer, *window, "error-over-skin");
    // The renderer works at scale 2, so pixel (20, 20) is the point (10, 10), a corner the centred
    // message does not reach.
    EXPECT_EQ(bitmap.pixel(20, 20), ui::Color::black()) << "the error panel covers the skin";
}

}  // namespace
}  // namespace zuvo
