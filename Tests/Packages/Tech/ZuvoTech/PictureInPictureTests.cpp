/*
 * Drives picture in picture from the player-side controller through the engine-side one to a
 * simulated host, and reads the possible, active and suspended flags back along the same path. A
 * host has to be installed before the engine controller is created, because creation gives null
 * without one. The tests either let the host answer at once or play its callbacks by hand.
 */
#include "Packages/Tech/ZuvoTech/TechPipControllerImpl.h"
#include "Packages/ZuvoPlayerFactory/Players/Controller/PlayerPictureInPictureControllerImpl.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Platform/Media/Simulated/SimulatedPictureInPictureHost.h"
#include "Support/VirtualTimeTest.h"

#include <gmock/gmock.h>

namespace zuvo {
namespace {

using ::testing::ElementsAre;

class PictureInPictureTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        sim = media::SimulatedBackend::install();
        layer = media::PlayerLayer::create(media::Player::create());
    }
    // The layer is released while its backend is still installed; uninstalling comes last.
    void TearDown() override {
        layer.reset();
        VirtualTimeTest::TearDown();
        media::MediaBackend::install(nullptr);
    }
    // The backend and the test share the host, so a test can still change its answers and read its
    // calls after a controller was created.
    std::shared_ptr<media::SimulatedPictureInPictureHost> installHost() {
        auto host = std::make_shared<media::SimulatedPictureInPictureHost>();
        sim->setPictureInPictureHost(host);
        return host;
    }

    std::shared_ptr<media::SimulatedBackend> sim;
    std::shared_ptr<media::PlayerLayer> layer;
};

TEST_F(PictureInPictureTests, WithoutSupportTheEngineHasNoControllerAndThePlayerSideIsConstant) {
    EXPECT_EQ(TechPipControllerImpl::create(layer), nullptr);
    // A null engine controller is an accepted argument: the flags then hold fixed values, with
    // suspended reading true, and start and stop have nothing to act on.
    PlayerPictureInPictureControllerImpl player(nullptr);
    EXPECT_FALSE(player.isPossible().value());
    EXPECT_FALSE(player.isActive().value());
    EXPECT_TRUE(player.isSuspended().value());
    player.start();
    player.stop();
    EXPECT_FALSE(player.isActive().value());
}

TEST_F(PictureInPictureTests, ALayerThatCannotBeShownGivesNoController) {
    installHost();
    EXPECT_EQ(TechPipControllerImpl::create(nullptr), nullptr);
}

TEST_F(PictureInPictureTests, StartAndStopActOnlyWhenPossibleAndWhenTheyChangeTheState) {
    auto host = installHost();
    auto tech = TechPipControllerImpl::create(layer);
    ASSERT_NE(tech, nullptr);
    PlayerPictureInPictureControllerImpl player(tech);
    std::vector<bool> active;
    // Subscribing delivers the current value at once, which accounts for the leading false in the
    // expected list.
    auto sub = player.isActive().sink([&](bool a) { active.push_back(a); });

    player.stop();   // inactive: nothing
    player.start();
    player.start();  // already active: nothing
    EXPECT_TRUE(tech->isActive().value());
    player.stop();
    // Of the four commands given so far, two reach the host: the ones that would change the active
    // state.
    EXPECT_THAT(host->calls, ElementsAre("start", "stop"));
    EXPECT_THAT(active, ElementsAre(false, true, false));
    EXPECT_FALSE(player.isSuspended().value());

    // Not possible: start does nothing.
    std::static_pointer_cast<TechPipControllerImpl>(tech)->controller()->hostDidChangePossible(false);
    EXPECT_FALSE(player.isPossible().value());
    player.start();
    EXPECT_THAT(host->calls, ElementsAre("start", "stop"));
}

TEST_F(PictureInPictureTests, TheFlagsFollowTheHostsWindow) {
    auto host = installHost();
    // With answers held back, start is just a request, and the flags move when the test calls the
    // hostDid methods itself.
    host->answersAtOnce = false;
    auto tech = TechPipControllerImpl::create(layer);
    auto controller = std::static_pointer_cast<TechPipControllerImpl>(tech)->controller();
    tech->start();
    EXPECT_FALSE(tech->isActive().value()) << "active only once the window shows";
    controller->hostDidStart();
    controller->hostDidChangeSuspended(true);
    EXPECT_TRUE(tech->isActive().value());
    EXPECT_TRUE(tech->isSuspended().value());
    controller->hostDidStop();
    EXPECT_FALSE(tech->isActive().value());
    // Stopping clears the suspended flag too, although the host never reported that suspension had
    // ended.
    EXPECT_FALSE(tech->isSuspended().value());
}

}  // namespace
}  // namespace zuvo
