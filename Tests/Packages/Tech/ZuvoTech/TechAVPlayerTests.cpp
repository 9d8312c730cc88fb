/*
 * Drives a player over the simulated media backend and checks how it merges overlapping seeks. The
 * player keeps its newest target in `chaseTime` and has one platform seek in flight at a time;
 * when that seek lands, it either finishes or seeks again to a newer target. Platform seeks are in
 * manual mode, so one stays in flight until a test calls `completeSeek` and then lets the queued
 * work run with `runUntilIdle`. What reached the platform is read back from the simulated player's
 * call log.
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
        makePlayer();
    }
    // Replaces both the player and its simulated counterpart, so the table test can call it per
    // case and start with an empty call log and no target left over.
    void makePlayer() {
        player = TechAVPlayer::create(*Url::fromString("http://127.0.0.1/v.m3u8"));
        backend = sim->backendOf(*player);
        backend->makeItemReady(60);
        backend->setSeekMode(SimulatedPlayer::SeekMode::manual);
    }
    void TearDown() override {
        // The player goes first, while the virtual clock and the simulated backend are still in
        // place.
        player.reset();
        VirtualTimeTest::TearDown();
        media::MediaBackend::install(nullptr);
    }

    // Keeps the log entries that begin with "seek", so other platform calls do not disturb the
    // exact list comparisons. `rfind` from position 0 can match at the start of the text and
    // nowhere else.
    std::vector<std::string> seeks() const {
        std::vector<std::string> result;
        for (auto& call : backend->calls()) {
            if (call.rfind("seek", 0) == 0) result.push_back(call);
        }
        return result;
    }
    // The handler holds `slot` by reference, so the slot must outlive the seek. An empty slot
    // means the handler has not run; a second run would overwrite the first unnoticed, which is
    // why the table test counts its calls itself.
    std::function<void(bool)> recordInto(std::optional<bool>& slot) {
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
    EXPECT_EQ(player->chaseTime, Time::fromSeconds(12));
    EXPECT_THAT(seeks(), ElementsAre("seek(12.000,0.000,0.000)"));
    backend->completeSeek(true);
    runUntilIdle();
    EXPECT_EQ(result, true);
    EXPECT_FALSE(player->chaseTime.has_value());
}

// Requests arriving while a seek is in flight: the newest target always lands, every request
// completes exactly once, and only the newest one (whose time landed) gets true.
TEST_F(TechAVPlayerTests, TheNewestTargetLandsAndEveryRequestCompletesOnce) {
    struct Case {
        const char* name;
        std::vector<double> targets;
        std::vector<std::string> platformSeeks;
    };
    const std::vector<Case> cases = {
        {"same time twice", {20, 20}, {"seek(20.000,0.000,0.000)"}},
        {"another time", {20, 35}, {"seek(20.000,0.000,0.000)", "seek(35.000,0.000,0.000)"}},
        {"three drags", {20, 35, 50}, {"seek(20.000,0.000,0.000)", "seek(50.000,0.000,0.000)"}},
        {"back to the time in flight", {20, 35, 20}, {"seek(20.000,0.000,0.000)"}},
    };
    for (const auto& c : cases) {
        makePlayer();
        std::vector<int> calls(c.targets.size(), 0);
        std::vector<std::optional<bool>> results(c.targets.size());
        for (size_t i = 0; i < c.targets.size(); ++i) {
            // `i` is captured by value because the loop moves on before the last handler runs.
            // `calls` and `results` already have their full size, so the elements written here do
            // not move.
            player->seek(Time::fromSeconds(c.targets[i]), [&, i](bool finished) {
                ++calls[i];
                results[i] = finished;
            });
        }
        // Stops before the last request, which is still waiting. The replaced ones already hold
        // false here, before the platform has completed anything.
        for (size_t i = 0; i + 1 < c.targets.size(); ++i) {
            EXPECT_EQ(results[i], false) << c.name << ": a replaced request completes at once, request " << i;
        }
        EXPECT_EQ(player->chaseTime, Time::fromSeconds(c.targets.back())) << c.name;
        // Completes one platform seek per expected entry. For 20, 35, 50 the landing at 20 finds
        // the target at 50 and seeks there, so 35 never reaches the platform. For 20, 35, 20 the
        // landing already matches the target and no second seek follows.
        for (size_t landed = 0; landed < c.platformSeeks.size(); ++landed) {
            backend->completeSeek(true);
            runUntilIdle();
        }
        EXPECT_EQ(seeks(), c.platformSeeks) << c.name;
        EXPECT_EQ(results.back(), true) << c.name << ": the newest target landed";
        EXPECT_EQ(calls, std::vector<int>(c.targets.size(), 1)) << c.name << ": each completes exactly once";
        EXPECT_FALSE(player->chaseTime.has_value()) << c.name;
    }
}

TEST_F(TechAVPlayerTests, ASeekFromAReplacedHandlerBecomesTheNewestTarget) {
    std::optional<bool> last;
    player->seek(Time::fromSeconds(10), [&](bool) { player->seek(Time::fromSeconds(40), recordInto(last)); });
    // Replacing the seek to 10 runs its handler, which asks for 40 from inside this call. The
    // target 25 must be stored before that handler runs, or it would overwrite 40 afterward.
    player->seek(Time::fromSeconds(25));
    EXPECT_EQ(player->chaseTime, Time::fromSeconds(40));
    backend->completeSeek(true);
    runUntilIdle();
    backend->completeSeek(true);
    runUntilIdle();
    EXPECT_EQ(last, true);
    EXPECT_THAT(seeks(), ElementsAre("seek(10.000,0.000,0.000)", "seek(40.000,0.000,0.000)"));
}

TEST_F(TechAVPlayerTests, AChaseTimeMovedDuringTheSeekIsChasedWithTheSameHandler) {
    std::optional<bool> result;
    player->seek(Time::fromSeconds(5), recordInto(result));
    // Moves the target without going through `seek`, so no handler is replaced. The landing at 5
    // no longer matches 9, and the first handler keeps waiting through the second platform seek.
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
    // A seek without a handler must take the same early way out. Both answers come within the
    // call, so nothing has to be run before the checks.
    player->seek(Time::fromSeconds(4));
    EXPECT_EQ(withHandler, false);
    EXPECT_FALSE(player->chaseTime.has_value());
    EXPECT_TRUE(seeks().empty());
}

TEST_F(TechAVPlayerTests, NothingRunsOnceThePlayerIsGone) {
    std::optional<bool> result;
    player->seek(Time::fromSeconds(7), recordInto(result));
    // Drops the fixture's reference while the seek is in flight. The simulated player is held
    // separately in `backend`, so it can still deliver the completion to a player that no longer
    // exists.
    player.reset();
    backend->completeSeek(true);
    runUntilIdle();
    EXPECT_FALSE(result.has_value()) << "the chase holds the player weakly";
}

}  // namespace
}  // namespace zuvo
