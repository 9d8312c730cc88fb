/*
 * Runs the activity indicator plugin against a fake player on a virtual clock. Helpers push a
 * state or a cache position into the player, drain the pending work and then let the test read the
 * loader, so expectations see the settled result. The tests tie spinning to the player state and
 * to how far the buffer is ahead of the current time, then check the loader's scale, centring and
 * rendered pixels.
 */
#include "Packages/Plugins/ZuvoActivityIndicatorPlugin/ZuvoActivityIndicatorPlugin.h"

#include "PluginTestSupport.h"
#include "Support/FakePlayer.h"
#include "Support/VirtualTimeTest.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

class ZuvoActivityIndicatorPluginTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        plugin = ZuvoActivityIndicatorPlugin::create(player, nullptr, nullptr);
        runUntilIdle();
    }
    // Animation and visibility are separate properties; the loader counts as spinning when it is
    // both animating and shown.
    bool spinning() const { return plugin->loader->isAnimating() && !plugin->loader->isHidden(); }
    void state(PlayerState s) {
        player->_state.send(std::move(s));
        runUntilIdle();
    }
    void cache(double position) {
        player->_cache.send(position);
        runUntilIdle();
    }

    // Declared before the plugin, so the phone identifier is in force when SetUp creates the
    // plugin and is cleared after the plugin is destroyed.
    test::SimulatedDevice device{test::SimulatedDevice::phone};
    std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
    std::shared_ptr<ZuvoActivityIndicatorPlugin> plugin;
};

TEST_F(ZuvoActivityIndicatorPluginTests, SpinsWhileLoadingSeekingOrWaiting) {
    // Expected values alternate between true and false, so every step must change the loader; a
    // state that was ignored would leave the previous answer and fail.
    const std::pair<PlayerState, bool> cases[] = {
        {PlayerState::content(nullptr), true}, {PlayerState::paused(false), false},
        {PlayerState::seeking(3), true},       {PlayerState::playing(), false},
        {PlayerState::loading(), true},        {PlayerState::idle(), false},
        {PlayerState::buffering(), true},      {PlayerState::error(PlayerError::loop()), false},
        {PlayerState::uninitialized(), true},  {PlayerState::completed(), false},
    };
    for (const auto& [s, expected] : cases) {
        state(s);
        EXPECT_EQ(spinning(), expected) << s.description();
        EXPECT_EQ(plugin->loader->isHidden(), !expected) << s.description();
    }
}

TEST_F(ZuvoActivityIndicatorPluginTests, ReadyWaitsForTheBufferToPassTheCurrentTime) {
    state(PlayerState::playing());
    player->_currentTime.send(5);
    // Equality is not enough: 5 buffered at time 5 still needs buffering, so the ready state below
    // spins. At 8 the buffer has passed 5, the flag clears and the spinner stops without a new
    // state.
    cache(5);  // buffered up to the current time only
    EXPECT_TRUE(plugin->needsBufferization);
    state(PlayerState::ready(5, 30));
    EXPECT_TRUE(spinning());
    cache(8);
    EXPECT_FALSE(plugin->needsBufferization);
    EXPECT_FALSE(spinning());
    state(PlayerState::ready(5, 30));
    EXPECT_FALSE(spinning());
}

TEST_F(ZuvoActivityIndicatorPluginTests, AtTheEndACacheUpdateNeverSpins) {
    state(PlayerState::completed());
    player->_currentTime.send(30);
    // Buffer and current time are both 30, a tie that asks for more buffering in the test above;
    // after completion it must not.
    cache(30);
    EXPECT_FALSE(plugin->needsBufferization);
    EXPECT_FALSE(spinning());
}

TEST_F(ZuvoActivityIndicatorPluginTests, ScaledPerDeviceAndCentredOnce) {
    EXPECT_EQ(plugin->loader->transform(), ui::Transform::makeScale(1, 1));
    {
        // The guard covers the construction of a fresh loader. On leaving the block it unsets the
        // identifier and does not bring back the fixture's phone, so each block sets up its own
        // device.
        test::SimulatedDevice tablet(test::SimulatedDevice::tablet);
        EXPECT_EQ(ZuvoLoaderView().transform(), ui::Transform::makeScale(2, 2));
    }
    {
        test::SimulatedDevice mediaPlayer("AppleTV6,2");
        EXPECT_EQ(ZuvoLoaderView().transform(), ui::Transform::makeScale(2.5, 2.5)) << "the large-tablet value";
    }
    {
        // The kit lays an unrecognised device out as a phone (LayoutDevice), so it is not 0.
        test::SimulatedDevice unknown(std::nullopt);
        EXPECT_EQ(ZuvoLoaderView().transform(), ui::Transform::makeScale(1, 1));
    }
    auto root = ui::View::create(ui::Rect(0, 0, 640, 360));
    root->addSubview(plugin->view());
    root->layoutIfNeeded();
    EXPECT_EQ(plugin->loader->center(), (ui::Point{320, 180}));
    const auto kept = root->constraints().size();
    root->setFrame(ui::Rect(0, 0, 400, 300));
    root->layoutIfNeeded();
    // A second pass with no change in size would expose constraints that are added on every
    // layout.
    root->layoutIfNeeded();
    EXPECT_EQ(plugin->loader->center(), (ui::Point{200, 150}));
    EXPECT_EQ(root->constraints().size(), kept) << "no new constraints on later layout passes";
}

TEST_F(ZuvoActivityIndicatorPluginTests, RendersTheSpinnerInTheMiddle) {
    state(PlayerState::loading());
    auto root = ui::View::create(ui::Rect(0, 0, 640, 360));
    auto backdrop = std::make_shared<test::Backdrop>();
    backdrop->setFrame(root->bounds());
    root->addSubview(backdrop);
    root->addSubview(plugin->view());
    advance(0.3);
    ui::Renderer renderer(2);
    const auto& bitmap = test::render(renderer, *root, "activity-overlay");
    const auto frame = plugin->loader->frame();
    EXPECT_GT(frame.size.width, 0);
    int white = 0;
    // At scale 2 the 640 by 360 scene is 1280 by 720 pixels with its centre at (640, 360), so the
    // window reaches 60 pixels each way. The backdrop's sun lies outside it, at x 896 to 1016, and
    // sky and ground have too little red to pass 0.97.
    for (int y = 300; y < 420; ++y) {
        for (int x = 580; x < 700; ++x) white += bitmap.pixel(x, y).red > 0.97 && bitmap.pixel(x, y).blue > 0.97;
    }
    EXPECT_GT(white, 50) << "white spokes around the centre";
}

}  // namespace
}  // namespace zuvo
