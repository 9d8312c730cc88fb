/*
 * Pins down how TechAVPlayer handles overlapping seeks through chaseTime, the target it is
 * currently after. A first seek stores its target and starts a platform seek; another seek
 * meanwhile is answered at once and clears the target. When the platform seek lands, the value
 * chaseTime then holds decides whether the first handler gets true, gets false or has to wait for
 * a further seek. Platform seeks are completed by hand, so a test can act between start and
 * landing.
 */
#include "Packages/Tech/ZuvoTech/TechAVPlayer.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Support/VirtualTimeTest.h"

#include <gmock/gmock.h>

#include <optional>
#include <vector>

namespace zuvo {
namespace {

using media::SimulatedBackend;
using media::SimulatedPlayer;
using media::Time;
using ::testing::ElementsAre;

class TechAVPlayerTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        sim = SimulatedBackend::install();
        player = TechAVPlayer::create(*Url::fromString("http://127.0.0.1/v.m3u8"));
        backend = sim->backendOf(*player);
        backend->makeItemReady(60);
        // Manual mode leaves a platform seek open until completeSeek is called. Otherwise there
        // would be no moment at which two seeks overlap.
        backend->setSeekMode(SimulatedPlayer::SeekMode::manual);
    }
    void TearDown() override {
        // The player goes before the backend is uninstalled. In the test that has already released
        // it, this reset does nothing.
        player.reset();
        VirtualTimeTest::TearDown();
        media::MediaBackend::install(nullptr);
    }

    std::vector<std::string> seeks() const {
        std::vector<std::string> result;
        for (auto& call : backend->calls()) {
            // Searching backwards from position 0 can match just at the start, so this is a prefix
            // test that leaves out the backend's other calls.
            if (call.rfind("seek", 0) == 0) result.push_back(call);
        }
        return result;
    }
    std::function<void(bool)> recordInto(std::optional<bool>& slot) {
        // The slot is captured by reference and must outlive the handler. Being optional, it tells
        // a handler that has not run from one that was given false.
        return [&slot](bool finished) { slot = finished; };
    }

    std::shared_ptr<SimulatedBackend> sim;
    std::shared_ptr<TechAVPlayer> player;
    std::shared_ptr<SimulatedPlayer> backend;
};

TEST_F(TechAVPlayerTests, ASeekIsExactAndClearsTheChaseWhenItLands) {
    EXPECT_FALSE(player->chaseTime.has_value()) << "absent after construction";
    std::optional<bool> result;
    player->seek(Time::fromSeconds(12), recordInto(result));
    // The target is set inside the seek call, before the platform has answered.
    EXPECT_EQ(player->chaseTime, Time::fromSeconds(12));
    EXPECT_THAT(seeks(), ElementsAre("seek(12.000,0.000,0.000)"));
    backend->completeSeek(true);
    runUntilIdle();
    EXPECT_EQ(result, true);
    EXPECT_FALSE(player->chaseTime.has_value());
}

TEST_F(TechAVPlayerTests, ASecondSeekForTheSameTimeCompletesAtOnceWithTrueAndTheFirstGetsFalse) {
    std::optional<bool> first, second;
    player->seek(Time::fromSeconds(20), recordInto(first));
    player->seek(Time::fromSeconds(20), recordInto(second));
    EXPECT_EQ(second, true) << "completes at once, without the platform";
    EXPECT_FALSE(player->chaseTime.has_value()) << "no chase left pending";
    EXPECT_FALSE(first.has_value());
    backend->completeSeek(true);
    runUntilIdle();
    // The landing finds no target left, so the first handler gets false even though the platform
    // reported success.
    EXPECT_EQ(first, false);
    EXPECT_THAT(seeks(), ElementsAre("seek(20.000,0.000,0.000)")) << "one platform seek only";
}

TEST_F(TechAVPlayerTests, ASecondSeekForAnotherTimeCompletesAtOnceWithFalse) {
    std::optional<bool> first, second;
    player->seek(Time::fromSeconds(20), recordInto(first));
    // The new target, 35, is not taken over: the second caller is told false and the platform
    // receives no seek for 35.
    player->seek(Time::fromSeconds(35), recordInto(second));
    EXPECT_EQ(second, false);
    EXPECT_FALSE(player->chaseTime.has_value());
    backend->completeSeek(true);
    runUntilIdle();
    EXPECT_EQ(first, false);
    EXPECT_THAT(seeks(), ElementsAre("seek(20.000,0.000,0.000)"));
}

TEST_F(TechAVPlayerTests, AChaseTimeMovedDuringTheSeekIsChasedWithTheSameHandler) {
    std::optional<bool> result;
    player->seek(Time::fromSeconds(5), recordInto(result));
    // Writing the target directly moves it without a second seek call. When the seek to 5 lands,
    // the player finds 9 there, starts another platform seek and keeps the handler waiting until
    // that one lands.
    player->chaseTime = Time::fromSeconds(9);
    backend->completeSeek(false);  // the platform's own flag is not consulted
    runUntilIdle();
    EXPECT_FALSE(result.has_value());
    EXPECT_THAT(seeks(), ElementsAre("seek(5.000,0.000,0.000)", "seek(9.000,0.000,0.000)"));
    backend->completeSeek(true);
    runUntilIdle();
    EXPECT_EQ(result, true);
}

TEST_F(TechAVPlayerTests, AFailedPlayerAnswersFalseWithoutSeeking) {
    backend->setPlayerStatus(media::PlayerStatus::failed);
    std::optional<bool> withHandler;
    player->seek(Time::fromSeconds(3), recordInto(withHandler));
    // The same path without a handler: nothing is called back, and no target may be left behind.
    player->seek(Time::fromSeconds(4));
    EXPECT_EQ(withHandler, false);
    EXPECT_FALSE(player->chaseTime.has_value());
    EXPECT_TRUE(seeks().empty());
}

TEST_F(TechAVPlayerTests, NothingRunsOnceThePlayerIsGone) {
    std::optional<bool> result;
    player->seek(Time::fromSeconds(7), recordInto(result));
    player.reset();
    // The fixture holds the backend separately, so the open seek can still be completed after the
    // player was released. The handler then stays uncalled, and a caller cannot count on an answer
    // once the player is gone.
    backend->completeSeek(true);
    runUntilIdle();
    EXPECT_FALSE(result.has_value()) << "the chase holds the player weakly";
}

}  // namespace
}  // namespace zuvo
