/*
 * Checks the player, the queue player and the looper in virtual time on the simulated backend.
 * Tests act through the public player and use the simulated one behind it to make items ready,
 * stall them, fail them or answer seeks. In manual seek mode a seek stays in flight until
 * completeSeek, and runUntilIdle has to follow before the completion handlers' results are read.
 * Playback moves when a test calls advance, so positions and ticks can be stated exactly.
 */
#include "MediaTestSupport.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerLooper.h"
#include "Platform/Media/QueuePlayer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>
#include <vector>

namespace zuvo::media::test {
namespace {

using ::testing::ElementsAre;

class PlayerTests : public SimulatedMediaTest {
protected:
    /// A player with an item of `duration` seconds made ready.
    std::shared_ptr<Player> readyPlayer(double duration) {
        auto player = Player::create(url("http://127.0.0.1/v.mp4"));
        // Leaves likelyToKeepUp at its default, with which play() goes straight to playing; tests
        // about waiting pass false themselves.
        simulated(*player).makeItemReady(duration);
        return player;
    }
    // The reference owns nothing. A test that releases its player keeps the pointer from backendOf
    // instead, so that the backend stays usable afterwards.
    SimulatedPlayer& simulated(const Player& player) { return *sim->backendOf(player); }
};

TEST_F(PlayerTests, SeekCompletesOnceAndLandsOnTheTarget) {
    auto player = readyPlayer(60);
    simulated(*player).setSeekMode(SimulatedPlayer::SeekMode::manual);
    std::vector<bool> results;
    player->seek(Time::fromSeconds(12), Time::zero(), Time::zero(), [&](bool f) { results.push_back(f); });
    EXPECT_EQ(player->currentTime(), Time::fromSeconds(12)) << "the position is the target while seeking";
    EXPECT_THAT(simulated(*player).calls(), ::testing::Contains("seek(12.000,0.000,0.000)"));
    // Gives a premature completion the chance to run: an idle loop must not answer a seek that the
    // backend still holds.
    runUntilIdle();
    EXPECT_TRUE(results.empty());
    // The argument is the outcome of the seek; the return value tells whether one was in flight.
    simulated(*player).completeSeek(true);
    EXPECT_FALSE(simulated(*player).completeSeek(true)) << "nothing else was in flight";
    runUntilIdle();
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), 12.0);
}

TEST_F(PlayerTests, ANewerSeekSupersedesTheOneInFlight) {
    auto player = readyPlayer(60);
    simulated(*player).setSeekMode(SimulatedPlayer::SeekMode::manual);
    std::vector<std::pair<int, bool>> results;
    player->seek(Time::fromSeconds(5), [&](bool f) { results.emplace_back(1, f); });
    player->seek(Time::fromSeconds(20), [&](bool f) { results.emplace_back(2, f); });
    runUntilIdle();
    // The player answers a superseded seek by itself, before the backend has said anything about
    // it.
    EXPECT_THAT(results, ElementsAre(std::pair{1, false}));
    // The backend answers the first seek (it never got to land), then the second.
    simulated(*player).completeSeek(true);
    simulated(*player).completeSeek(true);
    runUntilIdle();
    // The backend answers its seeks in order, so its first true belongs to seek 1. It must neither
    // run that handler again nor be taken for the landing of seek 2.
    EXPECT_THAT(results, ElementsAre(std::pair{1, false}, std::pair{2, true}));
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), 20.0);
}

TEST_F(PlayerTests, SeeksThatCannotBeDoneAnswerFalseWithoutReachingTheBackend) {
    auto player = Player::create();
    std::vector<bool> results;
    player->seek(Time::fromSeconds(3), [&](bool f) { results.push_back(f); });  // no item
    player->replaceCurrentItem(PlayerItem::create(url("http://127.0.0.1/v.mp4")));
    simulated(*player).failItem(MediaError::make(MediaError::Code::decode, "broken"));
    player->seek(Time::fromSeconds(3), [&](bool f) { results.push_back(f); });  // failed item
    player->seek(Time::invalid(), [&](bool f) { results.push_back(f); });
    runUntilIdle();
    EXPECT_THAT(results, ElementsAre(false, false, false));
    // rfind with position 0 can match only at the start, so this tests for the prefix "seek" and
    // ignores the word further along in a call.
    for (auto& call : simulated(*player).calls()) EXPECT_EQ(call.rfind("seek", 0), std::string::npos) << call;
}

TEST_F(PlayerTests, CancellingPendingSeeksAnswersFalse) {
    auto player = readyPlayer(60);
    simulated(*player).setSeekMode(SimulatedPlayer::SeekMode::manual);
    std::optional<bool> result;
    player->seek(Time::fromSeconds(30), [&](bool f) { result = f; });
    player->currentItem()->cancelPendingSeeks();
    // A success that arrives after the cancelling must not turn the false into true.
    simulated(*player).completeSeek(true);
    runUntilIdle();
    EXPECT_EQ(result, false);
}

TEST_F(PlayerTests, TimeObserverRunsAtEachSecondOfPlayback) {
    auto player = readyPlayer(60);
    std::vector<double> ticks;
    // 1000 units at 1000 per second, an interval of one second.
    player->addPeriodicTimeObserver(Time(1000, 1000), [&](Time t) { ticks.push_back(t.seconds()); });
    advance(3);
    EXPECT_TRUE(ticks.empty()) << "no ticks while paused";

    player->play();
    EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::playing);
    advance(3.5);
    EXPECT_THAT(ticks, ElementsAre(0.0, 1.0, 2.0, 3.0)) << "the start, then each second";

    // At rate 2 a second of playback takes half a second; a new rate is no start.
    ticks.clear();
    player->setRate(2);
    advance(1.0);
    // One second at rate 2 moves the position from 3.5 to 5.5 and crosses 4 and 5. A tick at 3.5
    // would mean that the rate change was taken for a start.
    EXPECT_THAT(ticks, ElementsAre(4.0, 5.0));

    ticks.clear();
    player->pause();
    advance(5);
    EXPECT_THAT(ticks, ElementsAre(5.5)) << "the stop, then nothing while paused";
}

TEST_F(PlayerTests, TimeObserverFollowsSeeksAndStopsWhenRemoved) {
    auto player = readyPlayer(60);
    std::vector<double> ticks;
    auto token = player->addPeriodicTimeObserver(Time(1000, 1000), [&](Time t) { ticks.push_back(t.seconds()); });
    player->play();
    advance(0.5);
    player->seek(Time::fromSeconds(10.25));
    runUntilIdle();
    advance(0.75);
    // Ticks fall on whole seconds of the item, not one interval after the landing: from 10.25, the
    // 0.75 s of playback reach 11.0, where a timer restarted by the seek would wait for 11.25.
    EXPECT_THAT(ticks, ElementsAre(0.0, 10.25, 11.0)) << "the start, the landing, the next second";
    player->removeTimeObserver(token);
    // A pause would normally cause a tick for the stop, so silence here shows that the observer is
    // gone and not just idle.
    player->pause();
    advance(3);
    EXPECT_THAT(ticks, ElementsAre(0.0, 10.25, 11.0));
}

TEST_F(PlayerTests, TimeObserverRunsAtTheEndOfAnItemBetweenTwoSeconds) {
    auto player = readyPlayer(69.6);
    player->setActionAtItemEnd(ActionAtItemEnd::pause);
    std::vector<double> ticks;
    player->addPeriodicTimeObserver(Time(1000, 1000), [&](Time t) { ticks.push_back(t.seconds()); });
    player->play();
    // Runs 5.4 s past the end, so the count below also shows that a stopped player adds no further
    // ticks.
    advance(75);
    ASSERT_EQ(ticks.size(), 71u) << "the start, 1 to 69, the stop";
    EXPECT_EQ(ticks.front(), 0.0);
    // Entry 0 is the start, so up to here the index equals the second.
    EXPECT_EQ(ticks[69], 69.0);
    EXPECT_NEAR(ticks.back(), 69.6, 1e-9) << "the stop at the end carries the item's length";
}

// Runs a table of cases: each plays 2.5 s on a fresh player, performs one step, plays 0.6 s more
// and compares the whole list of ticks, so the first three entries are 0, 1 and 2 throughout.
TEST_F(PlayerTests, TimeObserverRunsWhenPlaybackStartsStopsOrJumps) {
    using Step = std::function<void(Player&, SimulatedPlayer&)>;
    struct Case {
        const char* name;
        Step step;
        std::vector<double> expected;  // after the play at 0 and 2.5 s of playback
    };
    const Case cases[] = {
        {"a pause", [](Player& p, SimulatedPlayer&) { p.pause(); }, {0, 1, 2, 2.5}},
        {"a stall and its end a second later",
         [this](Player&, SimulatedPlayer& b) {
             // The stall counts as a stop and its end as a start, both at 2.5, since the position
             // stands still during the second between them. The remaining 0.6 s then reach 3.1 and
             // give the tick at 3.
             b.setStalled(true);
             advance(1);
             b.setStalled(false);
         },
         {0, 1, 2, 2.5, 2.5, 3}},
        {"a seek held in flight, then landing",
         [this](Player& p, SimulatedPlayer& b) {
             // Neither the request nor the second spent waiting gives a tick; the landing at 30
             // does. Playback then reaches 30.6, short of the next whole second.
             b.setSeekMode(SimulatedPlayer::SeekMode::manual);
             p.seek(Time::fromSeconds(30));
             advance(1);
             b.completeSeek(true);
         },
         {0, 1, 2, 30}},
        {"a seek that fails", [](Player& p, SimulatedPlayer& b) {
             // A seek that fails is no jump, so it adds no tick of its own. Playback carries on
             // from 2.5 and passes 3 as if nothing had been asked.
             b.setSeekMode(SimulatedPlayer::SeekMode::manual);
             p.seek(Time::fromSeconds(30));
             b.completeSeek(false);
         },
         {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        auto player = readyPlayer(60);
        std::vector<double> ticks;
        auto token = player->addPeriodicTimeObserver(Time(1000, 1000), [&](Time t) { ticks.push_back(t.seconds()); });
        player->play();
        advance(2.5);
        c.step(*player, simulated(*player));
        // Long enough to cross 3 from 2.5, short enough not to reach 31 after the landing at 30.
        advance(0.6);
        // Pointwise compares the lengths too, so a missing or extra tick fails the case.
        EXPECT_THAT(ticks, ::testing::Pointwise(::testing::DoubleNear(1e-9), c.expected)) << c.name;
    }
}

TEST_F(PlayerTests, ThePlayerWaitsWhileTheItemIsNotLikelyToKeepUp) {
    auto player = Player::create(url("http://127.0.0.1/v.m3u8"));
    auto& backend = simulated(*player);
    player->play();
    EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::waitingToPlayAtSpecifiedRate);
    backend.makeItemReady(60, /*likelyToKeepUp=*/false);
    // A ready item is not enough under the waiting policy: playback starts once the item is also
    // likely to keep up.
    EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::waitingToPlayAtSpecifiedRate);
    EXPECT_EQ(player->reasonForWaitingToPlay(), WaitingReason::toMinimizeStalls);
    backend.setLikelyToKeepUp(true);
    EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::playing);
    EXPECT_EQ(player->reasonForWaitingToPlay(), std::nullopt);

    // Without the waiting policy it plays at once; a stall still makes it wait.
    player->setAutomaticallyWaitsToMinimizeStalling(false);
    backend.setLikelyToKeepUp(false);
    EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::playing);
    backend.setStalled(true);
    // A stall gives a different reason from the one under the waiting policy, which lets an
    // observer tell the two kinds of waiting apart.
    EXPECT_EQ(player->reasonForWaitingToPlay(), WaitingReason::whileEvaluatingBufferingRate);
}

TEST_F(PlayerTests, ObservablePropertiesDeliverTheCurrentValueThenEachChange) {
    auto player = Player::create(url("http://127.0.0.1/v.mp4"));
    std::vector<PlayerItemStatus> statuses;
    std::vector<std::vector<TimeRange>> ranges;
    auto a = player->currentItem()->status().sink([&](PlayerItemStatus s) { statuses.push_back(s); });
    auto b = player->currentItem()->loadedTimeRanges().sink([&](const auto& r) { ranges.push_back(r); });
    simulated(*player).makeItemReady(60);
    simulated(*player).setBufferedUntil(12);
    // The first value is the one current at subscription, before the item was made ready.
    EXPECT_THAT(statuses, ElementsAre(PlayerItemStatus::unknown, PlayerItemStatus::readyToPlay));
    // The empty list comes with the subscription and the second from setBufferedUntil; making the
    // item ready must not deliver an unchanged list again.
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_TRUE(ranges[0].empty());
    EXPECT_EQ(ranges[1], (std::vector<TimeRange>{{Time::zero(), Time::fromSeconds(12)}}));
}

TEST_F(PlayerTests, AtTheEndAPausingPlayerStopsThere) {
    auto player = readyPlayer(10);
    player->setActionAtItemEnd(ActionAtItemEnd::pause);
    player->seek(Time::fromSeconds(8));
    // Lets the seek land before playback starts, so the 2.5 s below count from 8.
    runUntilIdle();
    player->play();
    advance(2.5);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::paused);
    // From 8, playing for 2.5 s would reach 10.5; the position is held at the item's length.
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), 10.0);
}

TEST_F(PlayerTests, AQueuePlayerAdvancesToItsNextItem) {
    auto first = PlayerItem::create(url("http://127.0.0.1/1.mp4"));
    auto second = PlayerItem::create(url("http://127.0.0.1/2.mp4"));
    auto player = QueuePlayer::create({first, second});
    EXPECT_THAT(player->items(), ElementsAre(first, second));
    simulated(*player).makeItemReady(2);
    player->play();
    // Just past the 2 s of the first item, enough to trigger the move to the second.
    advance(2.1);
    EXPECT_EQ(player->currentItem(), second);
    EXPECT_THAT(simulated(*player).calls(), ::testing::Contains("setItem(http://127.0.0.1/2.mp4)"));
}

TEST_F(PlayerTests, ALoopIsATimeJumpForTheTimeObserver) {
    auto item = PlayerItem::create(url("http://127.0.0.1/loop.mp4"));
    auto player = QueuePlayer::create();
    player->replaceCurrentItem(item);
    auto looper = PlayerLooper::create(player, item);
    simulated(*player).makeItemReady(2.5);
    std::vector<double> ticks;
    player->addPeriodicTimeObserver(Time(1000, 1000), [&](Time t) { ticks.push_back(t.seconds()); });
    player->play();
    advance(3.2);
    // The item wraps at 2.5 and playback stands at 0.7 after 3.2 s, before the next tick at 1. The
    // end itself gives no tick at 2.5, because a loop is a jump and not a stop.
    EXPECT_THAT(ticks, ElementsAre(0.0, 1.0, 2.0, 0.0)) << "the start, two seconds, the jump back";
    EXPECT_EQ(looper->loopCount(), 1);
}

TEST_F(PlayerTests, ALooperRepeatsTheItemWithoutAStatusChange) {
    auto item = PlayerItem::create(url("http://127.0.0.1/loop.mp4"));
    auto player = QueuePlayer::create();
    player->replaceCurrentItem(item);
    // While the looper is active it takes precedence over this setting, which comes into force
    // after disableLooping below.
    player->setActionAtItemEnd(ActionAtItemEnd::pause);
    auto looper = PlayerLooper::create(player, item);
    simulated(*player).makeItemReady(10);
    std::vector<TimeControlStatus> statuses;
    auto s = player->timeControlStatus().sink([&](TimeControlStatus t) { statuses.push_back(t); });
    player->play();
    advance(25);
    EXPECT_EQ(looper->loopCount(), 2);
    EXPECT_EQ(player->currentItem(), item);
    // 25 s over a 10 s item make two full rounds and leave the position at 5.
    EXPECT_NEAR(player->currentTime().seconds(), 5.0, 1e-6);
    // Observers see the initial value and the start. A paused or waiting status between rounds
    // would show up here as an extra entry.
    EXPECT_THAT(statuses, ElementsAre(TimeControlStatus::paused, TimeControlStatus::playing));

    looper->disableLooping();
    // 5 s remain in the round, so 6 s run past the end, where the pause action now applies and the
    // loop count stays at 2.
    advance(6);
    EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::paused) << "without the looper it stops at the end";
    EXPECT_EQ(looper->loopCount(), 2);
}

TEST_F(PlayerTests, ReleasingAPlayerAnswersItsSeekAndSilencesTheBackend) {
    auto player = readyPlayer(60);
    // Holds the backend beyond the player's release, so the late answer below has an object to
    // come from.
    auto backend = sim->backendOf(*player);
    backend->setSeekMode(SimulatedPlayer::SeekMode::manual);
    std::optional<bool> result;
    player->seek(Time::fromSeconds(9), [&](bool f) { result = f; });
    // Releasing the player with a seek in flight must still answer its handler, with false; a
    // caller waiting for the completion would otherwise hang.
    player.reset();
    backend->completeSeek(true);  // must not reach the released player
    runUntilIdle();
    EXPECT_EQ(result, false);
}

}  // namespace
}  // namespace zuvo::media::test
