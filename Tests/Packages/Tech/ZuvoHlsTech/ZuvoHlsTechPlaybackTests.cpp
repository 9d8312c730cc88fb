/*
 * Drives the engine over a simulated player backend and checks the states, times, cache, volume
 * and rate it reports. A test brings a scripted item to ready, gives commands or forces player
 * signals, then drains the queue with runUntilIdle or moves simulated time with advance. Many
 * effects arrive only on a later turn, so a check placed before the drain and one placed after it
 * test different things. The delegate keeps a growing list of lines, which tests clear just before
 * the step they measure. Loops that need a fresh engine per case create one and attach the same
 * delegate again.
 */
#include "HlsTechTestSupport.h"

#include <gmock/gmock.h>

namespace zuvo::test {
namespace {

using media::TimeControlStatus;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class ZuvoHlsTechPlaybackTests : public HlsTechTest {
protected:
    // A failed ASSERT here returns from this helper only, and the calling test runs on with an
    // engine that may not be playing.
    void playing(double seconds = 60) {
        playReady(seconds);
        tech->play();
        runUntilIdle();
        ASSERT_EQ(tech->state(), TechState::playing());
    }
    // The text carries the associated value, as in "ready(60.0)", so comparing it also pins the
    // duration.
    std::string state() const { return tech->state().description(); }
};

TEST_F(ZuvoHlsTechPlaybackTests, TheTickReportsTheRoundedTimeUpToTheDurationAndNeverCompletes) {
    struct Case {
        double at;
        const char* reported;
    };
    const Case cases[] = {
        {10.4, "time 10.0"},
        {10.5, "time 11.0"},
        {59.4, "time 59.0"},
        {59.6, "time 60.0"},
        {60.4, "time 60.0"},
    };
    for (const auto& c : cases) {
        playing(60.6);
        // The player is paused before the position is moved, so no playing time is added to it and
        // the restart ticks at exactly the row's position.
        tech->pause();
        runUntilIdle();
        backend()->setPosition(c.at);
        // Cleared after the move, so the list holds only what the restart reports; ElementsAre
        // then demands exactly one time line.
        delegate->lines.clear();
        tech->play();  // the player ticks as it starts again, at the position
        runUntilIdle();
        EXPECT_THAT(delegate->only("time"), ElementsAre(c.reported)) << c.at;
        EXPECT_EQ(tech->state(), TechState::playing()) << c.at << ": the item plays on";
        tech = ZuvoHlsTech::create();
        tech->setDelegate(delegate);
    }
}

// The rounded duration may lie before or after the item's own end: either way the stream
// completes where the item ends, with the time at the duration.
TEST_F(ZuvoHlsTechPlaybackTests, AStreamCompletesAtTheItemsEndWithTheTimeAtTheDuration) {
    for (double length : {60.4, 59.6}) {
        SCOPED_TRACE(length);
        playing(length);
        EXPECT_EQ(tech->duration(), 60);
        // For 60.4 this reaches 60.2, already past the rounded duration of 60 and still playing.
        // For 59.6 it reaches 59.4. The next full second crosses the item's own end in both cases.
        advance(length - 0.2);
        runUntilIdle();
        EXPECT_EQ(tech->state(), TechState::playing());
        delegate->lines.clear();
        advance(1.0);
        runUntilIdle();
        EXPECT_EQ(tech->state(), TechState::completed());
        EXPECT_THAT(delegate->only("state"), ElementsAre("state completed"));
        // Only the last time line is compared, because ordinary ticks may come before it in the
        // same step.
        EXPECT_EQ(delegate->only("time").back(), "time 60.0");
        EXPECT_EQ(tech->currentTime(), 60);
        tech = ZuvoHlsTech::create();
        tech->setDelegate(delegate);
    }
}

// Idle has no item, so nothing ticks there; loading and error keep an item that may advance.
TEST_F(ZuvoHlsTechPlaybackTests, TheTickIsSilentWhileLoadingOrInError) {
    scriptPlayable(customUrl(), 60);
    offer();
    runUntilIdle();
    ASSERT_TRUE(tech->state().is<TechState::Loading>());
    // The rate is set on the player itself, not through the engine's play, so the item advances
    // while the engine stays in loading. Without real progress the silence checked at the end
    // would prove nothing.
    tech->player()->setRate(1);
    backend()->forceTimeControlStatus(TimeControlStatus::playing);
    advance(3);
    ASSERT_TRUE(tech->state().is<TechState::Loading>());
    ASSERT_GT(tech->currentTime(), 2) << "the item advanced";
    backend()->failItem(media::MediaError::make(media::MediaError::Code::decode, "broken"));
    runUntilIdle();
    ASSERT_TRUE(tech->state().isError());
    // The list has not been cleared since the load, so the final check covers the three seconds of
    // loading as well as these three in error.
    advance(3);
    EXPECT_THAT(delegate->only("time"), IsEmpty());
}

// The duration rounds up from 69.6 to 70, a position the item cannot reach. At 69.0 it still
// plays; the next second crosses 69.6, and completion must come from the item stopping there, with
// 70.0 reported and the player's rate put to 0.
TEST_F(ZuvoHlsTechPlaybackTests, AnItemOfSixtyNinePointSixSecondsCompletesAtItsStop) {
    playing(69.6);
    EXPECT_EQ(tech->duration(), 70);
    advance(69.0);
    EXPECT_EQ(tech->state(), TechState::playing());
    advance(1.0);
    EXPECT_EQ(tech->state(), TechState::completed());
    EXPECT_EQ(delegate->only("time").back(), "time 70.0");
    EXPECT_EQ(tech->player()->rate(), 0);
    EXPECT_THAT(logLines(), Contains("ZuvoTech.player.end"));
}

// The same paused signal is given twice, first short of the end and then at position 60 of a
// 60-second item. Only the second may complete, so the position decides and not the signal.
TEST_F(ZuvoHlsTechPlaybackTests, PausedAtTheEndCompletesButAPauseAloneDoesNot) {
    playing();
    backend()->forceTimeControlStatus(TimeControlStatus::paused);
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::playing());
    // The status returns to playing first, so that the paused one at the end is a change again.
    backend()->forceTimeControlStatus(TimeControlStatus::playing);
    backend()->setPosition(60);
    backend()->forceTimeControlStatus(TimeControlStatus::paused);
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::completed());
    backend()->forceTimeControlStatus(TimeControlStatus::playing);
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::completed()) << "completed ignores the time-control status";
    EXPECT_EQ(tech->timeControlStatus(), TimeControlStatus::paused) << "not even remembered";
}

TEST_F(ZuvoHlsTechPlaybackTests, ALiveStreamCompletesWhenItsItemEndsNotWhenPaused) {
    scriptPlayable(customUrl(), 60);
    offer();
    runUntilIdle();
    // An indefinite length makes the item live, which the engine shows as a duration of 0.
    backend()->makeItemReady(media::Time::indefinite());
    runUntilIdle();
    ASSERT_EQ(tech->duration(), 0) << "live: no duration";
    tech->play();
    advance(5.0);
    ASSERT_EQ(tech->state(), TechState::playing());
    // The position is now about 5 with a duration of 0, so a plain comparison of the two would
    // take this pause for the end.
    tech->pause();
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::paused()) << "a pause at no end is no end";
    tech->play();
    advance(3.0);
    // With no duration to compare against, completion has to come from the item's own end.
    backend()->endHere();
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::completed()) << ::testing::PrintToString(delegate->lines);
    EXPECT_EQ(tech->player()->rate(), 0);
}

TEST_F(ZuvoHlsTechPlaybackTests, TheCacheIsNeverNegative) {
    playing();
    std::vector<double> cache;
    auto s = tech->cache().sink([&](double v) { cache.push_back(v); });
    // The range starts at -4 and lasts 1 second, so it ends at -3, which is clamped to 0. The
    // single 0.0 expected is the value handed over on subscribing; the clamped one equals it and
    // is not sent again.
    backend()->setLoadedTimeRanges({{media::Time::fromSeconds(-4), media::Time::fromSeconds(1)}});
    EXPECT_THAT(cache, ElementsAre(0.0)) << "a range ending before 0 reads as nothing buffered";
}

TEST_F(ZuvoHlsTechPlaybackTests, TimeControlPlayingTwiceIsReportedOnce) {
    playReady();
    delegate->lines.clear();
    // The player starts without a play command to the engine, which still has to follow the status
    // into playing and then set the rate.
    backend()->forceTimeControlStatus(TimeControlStatus::playing);
    runUntilIdle();
    // Paused short of the end changes no state; playing again is no new state.
    backend()->forceTimeControlStatus(TimeControlStatus::paused);
    // Both changes are made before the queue is drained, so the engine meets them back to back and
    // must add no second "state playing".
    backend()->forceTimeControlStatus(TimeControlStatus::playing);
    runUntilIdle();
    EXPECT_THAT(delegate->only("state"), ElementsAre("state playing"));
    EXPECT_EQ(tech->player()->rate(), 1) << "the rate follows on a later turn";
}

// The same stall is played with both settings. With reduceStalling the engine reports buffering
// exactly once; without it no state line appears at all. Either way the engine is playing once the
// stall is over.
TEST_F(ZuvoHlsTechPlaybackTests, BufferingOnlyWhileWaitingToMinimiseStalls) {
    for (bool reduceStalling : {true, false}) {
        scriptPlayable(customUrl(), 60);
        offer(std::nullopt, reduceStalling);
        runUntilIdle();
        backend()->makeItemReady(60);
        tech->play();
        runUntilIdle();
        delegate->lines.clear();
        backend()->setStalled(true);
        runUntilIdle();
        EXPECT_EQ(delegate->only("state"), reduceStalling ? std::vector<std::string>{"state buffering"}
                                                          : std::vector<std::string>{})
            << "reduceStalling " << reduceStalling;
        backend()->setStalled(false);
        runUntilIdle();
        EXPECT_EQ(tech->state(), TechState::playing()) << "reduceStalling " << reduceStalling;
        tech = ZuvoHlsTech::create();
        tech->setDelegate(delegate);
    }
}

TEST_F(ZuvoHlsTechPlaybackTests, TheCacheIsTheEndOfTheBufferedRangeUntilCompleted) {
    playing();
    std::vector<double> cache;
    auto s = tech->cache().sink([&](double v) { cache.push_back(v); });
    backend()->setBufferedUntil(12.5);
    // The repeated 12.5 must not reach the subscriber a second time, which is why the expected
    // list holds it once.
    backend()->setBufferedUntil(12.5);
    tech->end();
    runUntilIdle();
    ASSERT_EQ(tech->state(), TechState::completed());
    // This range arrives after completion, and the missing 30 in the list shows that the cache no
    // longer follows the item then.
    backend()->setBufferedUntil(30);
    EXPECT_THAT(cache, ElementsAre(0.0, 12.5));
}

TEST_F(ZuvoHlsTechPlaybackTests, PlayWaitsASecondWhenTheApplicationBecameActive) {
    playReady();
    tech->play(TechPlayingContext::didBecomeActive);
    // The two steps fall on either side of one second, 0.99 and then 1.01. Until the delay is over
    // the engine stays ready and does not announce the coming play.
    advance(0.99);
    EXPECT_EQ(state(), "ready(60.0)");
    advance(0.02);
    EXPECT_EQ(tech->state(), TechState::playing());
    EXPECT_EQ(tech->player()->rate(), 1);
}

TEST_F(ZuvoHlsTechPlaybackTests, PauseStopAndEnd) {
    playing();
    tech->pause();
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::paused());
    EXPECT_EQ(tech->player()->rate(), 0);
    backend()->clearCalls();
    delegate->lines.clear();
    // On this 60-second stream the engine asks the platform for 59 yet reports time 60.0 and
    // completed, so the position shown is not the one asked for.
    tech->end();
    runUntilIdle();
    EXPECT_THAT(backend()->calls(), Contains("seek(59.000,0.000,0.000)"))
        << "a platform seek to a stream's very end lands anywhere: the second before it instead";
    EXPECT_THAT(backend()->calls(), Not(Contains("seek(60.000,0.000,0.000)")));
    EXPECT_EQ(tech->state(), TechState::completed());
    EXPECT_THAT(delegate->only("time"), Contains("time 60.0"));
    // Three commands are given within one turn. The stop comes last and must win: neither the seek
    // nor the end may bring back a state or keep the item.
    tech->seek(30);
    tech->end();
    tech->stop();
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::idle());
    EXPECT_EQ(tech->player()->currentItem(), nullptr);
}

TEST_F(ZuvoHlsTechPlaybackTests, TheRateWaitsWhilePausedAndAppliesOnALaterTurnWhilePlaying) {
    playReady();
    // The engine only remembers the rate here. A non-zero rate on an AVPlayer is itself a start,
    // so passing it on while paused would begin playback.
    tech->setPlaybackRate(TechPlaybackRate::rate1x50);
    runUntilIdle();
    EXPECT_EQ(tech->player()->rate(), 0) << "paused: nothing changes on the player";
    tech->play();
    runUntilIdle();
    EXPECT_EQ(tech->player()->rate(), 1.5f);
    tech->setPlaybackRate(TechPlaybackRate::rate2x);
    // Read before the queue is drained: the new rate has been accepted but the player still runs
    // at the old one.
    EXPECT_EQ(tech->player()->rate(), 1.5f);
    runUntilIdle();
    EXPECT_EQ(tech->player()->rate(), 2.0f);
}

TEST_F(ZuvoHlsTechPlaybackTests, TheVolumeSetsThePlayerAndTheSystemAndComesBackFromTheSystem) {
    playReady();
    delegate->lines.clear();
    // The player's volume changes within the call, while the system's output volume is checked
    // only after the drain.
    tech->setVolume(0.4f);
    EXPECT_FLOAT_EQ(backend()->volume(), 0.4f);
    runUntilIdle();
    EXPECT_FLOAT_EQ(sim->audioSession()->outputVolume().value(), 0.4f);
    EXPECT_THAT(delegate->only("volume"), Contains("volume 0.4"));
    delegate->lines.clear();
    // Now the change starts on the system side and has to travel the other way, into the engine's
    // value, the player and the delegate.
    sim->audioSession()->setOutputVolume(0.2f);
    runUntilIdle();
    EXPECT_FLOAT_EQ(tech->volume(), 0.2f);
    EXPECT_FLOAT_EQ(backend()->volume(), 0.2f);
    EXPECT_THAT(delegate->only("volume"), Contains("volume 0.2"));
}

TEST_F(ZuvoHlsTechPlaybackTests, AFailedItemIsAnErrorThatPlayCannotLeave) {
    playing();
    backend()->failItem(media::MediaError::httpStatus(404, variantUrl(1)));
    EXPECT_EQ(tech->state(), TechState::playing()) << "the failed status arrives a turn later";
    runUntilIdle();
    ASSERT_TRUE(tech->state().isError()) << "not buried by the player waiting afterwards";
    EXPECT_EQ(delegate->only("state").back(), "state error(TechError.assetStatus)");
    EXPECT_EQ(tech->state(), TechState::error(TechError::assetStatus(nullptr)));
    // A play in the error state is ignored, whereas the pause further down does move the engine on
    // to paused.
    tech->play();
    runUntilIdle();
    EXPECT_TRUE(tech->state().isError());
    EXPECT_THAT(logLines(), Contains(::testing::StartsWith("AVPlayer.error.common AVPLAYERITEM EXCEPTION HTTP 404")));
    tech->pause();
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::paused()) << "a later command is still obeyed";
}

TEST_F(ZuvoHlsTechPlaybackTests, WhileAQualityLoadsTheReplacedItemNeitherPlaysNorReadiesIt) {
    playing();
    auto v1 = qualityAt(variantUrl(1));
    // An empty result means the selection was accepted; a value would be the reason for a refusal.
    ASSERT_FALSE(tech->select(v1).has_value());
    runUntilIdle();
    ASSERT_EQ(tech->state(), TechState::loading(nullptr));
    // The signals from here to the drain belong to the item being replaced. Taken at face value
    // they would report ready or playing before the new quality has loaded.
    backend()->setLikelyToKeepUp(false);
    backend()->setLikelyToKeepUp(true);
    backend()->forceTimeControlStatus(media::TimeControlStatus::playing);
    backend()->forceTimeControlStatus(media::TimeControlStatus::waitingToPlayAtSpecifiedRate);
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::loading(nullptr)) << "the old item's signals do not end the loading";
    // The forced status has to go before the new item arrives, or it would hide the player's own
    // status from then on.
    backend()->clearForcedTimeControlStatus();
    ASSERT_TRUE(assetAt(variantUrl(1))->answer(media::SimulatedBackend::playableDescription(60)));
    runUntilIdle();
    backend()->makeItemReady(60);
    runUntilIdle();
    EXPECT_EQ(tech->state().description(), "ready(60.0)");
    EXPECT_EQ(tech->quality(), v1);
}

TEST_F(ZuvoHlsTechPlaybackTests, ARateQueuedBeforeAStopLeavesTheStoppedPlayerAlone) {
    playReady();
    // The stop comes with the report of the player's own start, before the queued rate.
    delegate->onState = [&](const TechState& state) {
        // The stop runs inside the delegate call, so the state is already idle when the rate
        // queued by that same start gets its turn.
        if (state.is<TechState::Playing>()) tech->stop();
    };
    backend()->forceTimeControlStatus(media::TimeControlStatus::playing);
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::idle());
    EXPECT_EQ(tech->player()->rate(), 0) << "the queued rate found the engine no longer playing";
}

// The pause comes at three moments: inside the first playing report, one queue turn later, and
// just before a stall ends. In each the player's own start is still on its way through the queue
// and must not overrule the pause.
TEST_F(ZuvoHlsTechPlaybackTests, APauseIsKeptWhenThePlayerStartsJustBeforeItsTurn) {
    const char* const cases[] = {"in the first playing report", "on the turn after it", "as a stall ends"};
    for (int i = 0; i < 3; ++i) {
        playReady();
        bool paused = false;
        delegate->onState = [&](const TechState& s) {
            // The flag limits the handler to one pause. The stall case leaves the handler out and
            // pauses from the test body.
            if (i == 2 || paused || !s.is<TechState::Playing>()) return;
            paused = true;
            if (i == 1) {
                dispatch::mainQueue().async([&] { tech->pause(); });
            } else {
                tech->pause();
            }
        };
        // Stalled before play, so the player is left waiting and does not start.
        if (i == 2) backend()->setStalled(true);
        tech->play();
        runUntilIdle();
        if (i == 2) {
            tech->pause();
            // The stall is lifted before the pause has had its turn, which puts the player's start
            // and the pause in the same drain.
            backend()->setStalled(false);
            runUntilIdle();
        }
        // Five seconds would show a player still running behind a paused state; the position must
        // stay below 0.5.
        advance(5);
        EXPECT_EQ(state(), "paused") << cases[i];
        EXPECT_EQ(delegate->only("state").back(), "state paused") << cases[i];
        EXPECT_EQ(tech->player()->rate(), 0) << cases[i];
        EXPECT_LT(tech->currentTime(), 0.5) << cases[i];
        // The handler refers to variables of this pass of the loop, so it is removed before they
        // go out of scope.
        delegate->onState = nullptr;
        tech = ZuvoHlsTech::create();
        tech->setDelegate(delegate);
    }
}

TEST_F(ZuvoHlsTechPlaybackTests, APauseAfterAPlayStillWaitingForItsTurnWins) {
    playReady();
    tech->play();
    tech->pause();
    runUntilIdle();
    EXPECT_EQ(state(), "paused");
    EXPECT_EQ(tech->player()->rate(), 0);
    tech->play(TechPlayingContext::didBecomeActive);
    // Half of the one-second delay has passed when the stop comes. The next second goes beyond the
    // moment at which the play would have fired.
    advance(0.5);
    tech->stop();
    advance(1);
    EXPECT_EQ(state(), "idle") << "a stop also ends the delayed play";
}

}  // namespace
}  // namespace zuvo::test
