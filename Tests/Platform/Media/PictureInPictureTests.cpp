/*
 * Checks the picture in picture controller against a simulated host. Without a host or a layer
 * there is no controller; with both, start and stop reach the host when they change the state, and
 * the host's word on what is possible shows up in the observable property. The layer under test
 * holds a player without an item.
 */
#include "MediaTestSupport.h"
#include "Platform/Media/PictureInPictureController.h"
#include "Platform/Media/Simulated/SimulatedPictureInPictureHost.h"

#include <gmock/gmock.h>

namespace zuvo::media::test {
namespace {

using ::testing::ElementsAre;

class PictureInPictureTests : public SimulatedMediaTest {
protected:
    void SetUp() override {
        SimulatedMediaTest::SetUp();
        // Comes after the base SetUp, so the simulated backend is already installed when the
        // player is created.
        layer = PlayerLayer::create(Player::create());
    }

    std::shared_ptr<PlayerLayer> layer;
};

TEST_F(PictureInPictureTests, WithoutAFloatingWindowThereIsNoController) {
    EXPECT_FALSE(PictureInPictureController::isPictureInPictureSupported());
    EXPECT_EQ(PictureInPictureController::create(layer), nullptr);
}

TEST_F(PictureInPictureTests, StartAndStopGoToTheHostOnlyWhenTheyChangeSomething) {
    auto host = std::make_shared<SimulatedPictureInPictureHost>();
    sim->setPictureInPictureHost(host);
    ASSERT_TRUE(PictureInPictureController::isPictureInPictureSupported());
    // A host alone is not enough: a null layer still gives no controller.
    EXPECT_EQ(PictureInPictureController::create(nullptr), nullptr);
    auto controller = PictureInPictureController::create(layer);
    ASSERT_NE(controller, nullptr);
    std::vector<bool> active;
    auto s = controller->isPictureInPictureActive().sink([&](bool a) { active.push_back(a); });
    EXPECT_TRUE(controller->isPictureInPicturePossible().value());

    controller->stopPictureInPicture();  // not active: nothing
    controller->startPictureInPicture();
    controller->startPictureInPicture();  // already active: nothing
    controller->stopPictureInPicture();
    EXPECT_THAT(host->calls, ElementsAre("start", "stop"));
    // The leading false is the current value, delivered on subscription; the two calls that
    // changed nothing add no entry.
    EXPECT_THAT(active, ElementsAre(false, true, false));

    controller->hostDidChangePossible(false);
    EXPECT_FALSE(controller->isPictureInPicturePossible().value());
}

}  // namespace
}  // namespace zuvo::media::test
