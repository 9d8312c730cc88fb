/*
 * Checks how the engine carries out seeks on a simulated player: the state becomes seeking within
 * the call, the platform seek and its landing follow on later turns, and a callback gets true or
 * false. The state from before the seek is remembered meanwhile and decides whether the engine
 * ends playing or paused. In manual seek mode a platform seek lands only when the test says so,
 * which lets other commands and signals come in between. The recorded backend calls show which
 * positions the player was really asked for.
 */
#include "HlsTechTestSupport.h"
#include "Packages/Tech/ZuvoHlsTech/Stategy/LiveSeekStrategy.h"
#include "Packages/Tech/ZuvoHlsTech/Stategy/VodSeekStrategy.h"

#include <gmock/gmock.h>

namespace zuvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Start { ready, playing, buffering, completed, paused };

const char* name(Start s) {
    // Indexed by the enum's value, so the two lists must keep the same order.
    static const char* const names[] = {"ready", "playing", "buffering", "completed", "paused"};
    return names[static_cast<int>(s)];
}

class ZuvoHlsTechSeekingTests : public HlsTechTest {
protected:
    /// A 60-second on-demand stream in the state `start`.
    void bring(Start start) {
        // Each start is reached from ready, by commands and player signals and not by setting a
        // state. Completed comes from running 61 seconds on the 60-second item; buffering needs
        // the stall to come after play.
        playReady(60);
        if (start == Start::ready) return;
        tech->play();
        runUntilIdle();
        if (start == Start::buffering) {
            backend()->setStalled(true);
        } else if (start == Start::completed) {
            advance(61);
        } else if (start == Start::paused) {
            tech->pause();
        }
        runUntilIdle();
    }

    std::vector<std::string> seeks() const {
        std::vector<std::string> result;
        for (auto& call : backend()->calls()) {
            // Other calls, such as rate changes, are dropped, so a comparison covers just the
            // seeks and their order. Clear the calls first, or earlier seeks are listed as well.
            if (call.rfind("seek", 0) == 0) result.push_back(call);
        }
        return result;
    }
};

struct SeekCase {
    Start start;
    // The target as asked for, which may lie outside the stream.
    double to;
    // The state read straight after the call, before the queue runs, showing the target after
    // clamping.
    const char* seeking;
    /// The platform seek, "" for none.
    const char* platformSeek;
    // The state seen inside the callback, so it must be settled by the time the caller is told.
    const char* endsIn;
    /// The time reported when the seek completes, "" for none (playing reports its own ticks).
    const char* time;
};

// Targets are clamped first: 75 becomes 60 and -5 becomes 0. The platform is asked for a whole
// second, rounded up, so 12.3 goes out as 13 while the state and the reported time keep 12.3. The
// border of the last second is exact: 59 is an ordinary seek that plays on, while 59.01 completes.
TEST_F(ZuvoHlsTechSeekingTests, TheSeekTable) {
    // A seek into the last second, to the end or past it completes at the duration without a
    // platform seek there (a stream's seek to its very end lands anywhere); the paused player
    // then shows the whole second before the end.
    const SeekCase cases[] = {
        {Start::ready, 20, "seeking(20.0)", "seek(20.000,0.000,0.000)", "paused", "time 20.0"},
        {Start::ready, 75, "seeking(60.0)", "seek(59.000,0.000,0.000)", "completed", "time 60.0"},
        {Start::ready, -5, "seeking(0.0)", "seek(0.000,0.000,0.000)", "paused", "time 0.0"},
        {Start::paused, 12.3, "seeking(12.3)", "seek(13.000,0.000,0.000)", "paused", "time 12.3"},
        {Start::playing, 30, "seeking(30.0)", "seek(30.000,0.000,0.000)", "playing", ""},
        {Start::buffering, 30, "seeking(30.0)", "seek(30.000,0.000,0.000)", "playing", ""},
        {Start::completed, 10, "seeking(10.0)", "seek(10.000,0.000,0.000)", "paused", "time 10.0"},
        {Start::playing, 59, "seeking(59.0)", "seek(59.000,0.000,0.000)", "playing", ""},
        {Start::playing, 59.01, "seeking(59.01)", "seek(59.000,0.000,0.000)", "completed", "time 60.0"},
        {Start::playing, 59.5, "seeking(59.5)", "seek(59.000,0.000,0.000)", "completed", "time 60.0"},
        {Start::playing, 60, "seeking(60.0)", "seek(59.000,0.000,0.000)", "completed", "time 60.0"},
        {Start::playing, 1e9, "seeking(60.0)", "seek(59.000,0.000,0.000)", "completed", "time 60.0"},
        {Start::completed, 60, "seeking(60.0)", "seek(59.000,0.000,0.000)", "completed", "time 60.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(name(c.start)) + " to " + describeNumber(c.to));
        bring(c.start);
        backend()->clearCalls();
        delegate->lines.clear();
        std::optional<bool> result;
        std::string stateThen;
        std::vector<std::string> linesThen;
        // State and lines are copied inside the callback, because what is reported after it could
        // hide a wrong order.
        tech->seek(c.to, [&](bool done) {
            result = done;
            stateThen = tech->state().description();
            linesThen = delegate->lines;
        });
        EXPECT_EQ(tech->state().description(), c.seeking);
        runUntilIdle();
        if (*c.platformSeek) {
            EXPECT_THAT(seeks(), ElementsAre(c.platformSeek));
        } else {
            EXPECT_THAT(seeks(), IsEmpty());
        }
        // Fails on false and also when the callback was not called, as the optional is then empty.
        EXPECT_EQ(result, true);
        EXPECT_EQ(stateThen, c.endsIn);
        // Only the very last line counts, and only if it is a time. An earlier tick followed by a
        // state line reads as no report.
        std::string reported = !linesThen.empty() && linesThen.back().rfind("time ", 0) == 0 ? linesThen.back() : "";
        EXPECT_EQ(reported, c.time) << ::testing::PrintToString(linesThen);
        if (std::string(c.endsIn) == "completed") {
            EXPECT_EQ(tech->state(), TechState::completed()) << "and stays so";
            EXPECT_EQ(tech->currentTime(), 60);
        }
        // A remembered state left behind would be taken up by the next seek as its own.
        EXPECT_FALSE(tech->stateBeforeSeek().has_value());
        tech = ZuvoHlsTech::create();
        tech->setDelegate(delegate);
    }
}

// After the end, the next play starts from the beginning: the content player seeks to 0 first.
TEST_F(ZuvoHlsTechSeekingTests, FromTheEndASeekToTheStartPlaysFromThere) {
    bring(Start::playing);
    // Inside the last second, so it completes the stream without playing there.
    tech->seek(59.5);
    runUntilIdle();
    ASSERT_EQ(tech->state(), TechState::completed());
    std::optional<bool> result;
    tech->seek(0, [&](bool done) { result = done; });
    runUntilIdle();
    ASSERT_EQ(result, true);
    EXPECT_EQ(tech->state(), TechState::paused());
    tech->play();
    // The last tick is the one at 2 seconds. A tick at 2.5 would have been rounded to 3.0.
    advance(2.5);
    EXPECT_EQ(tech->state(), TechState::playing());
    EXPECT_NEAR(tech->currentTime(), 2.5, 0.01);
    EXPECT_EQ(delegate->only("time").back(), "time 2.0");
}

TEST_F(ZuvoHlsTechSeekingTests, ASeekToTheEndGivenBeforeAnEarlierOneLandsStillEndsCompleted) {
    bring(Start::playing);
    // The first platform seek stays open until completeSeek below, so the seek to the end has to
    // finish without waiting for it.
    backend()->setSeekMode(media::SimulatedPlayer::SeekMode::manual);
    std::optional<bool> first, second;
    tech->seek(30, [&](bool done) { first = done; });
    tech->seek(70, [&](bool done) { second = done; });
    runUntilIdle();
    EXPECT_EQ(second, true);
    EXPECT_EQ(tech->state(), TechState::completed());
    // The earlier seek lands late, when the engine has already completed; it must neither restore
    // playing nor move the time from 60.
    backend()->completeSeek(true);
    runUntilIdle();
    EXPECT_EQ(first, false) << "replaced by the seek to the end";
    EXPECT_EQ(tech->state(), TechState::completed());
    EXPECT_EQ(tech->currentTime(), 60);
}

TEST_F(ZuvoHlsTechSeekingTests, AStopBeforeASeekToTheEndHasItsTurnLeavesTheEngineIdle) {
    bring(Start::playing);
    std::optional<bool> result;
    tech->seek(60, [&](bool done) { result = done; });
    // Given in the same turn as the seek, before its queued part runs. The callback still has to
    // be answered, with false, and completed must not replace idle.
    tech->stop();
    runUntilIdle();
    EXPECT_EQ(result, false);
    EXPECT_EQ(tech->state(), TechState::idle());
}

TEST_F(ZuvoHlsTechSeekingTests, ASeekDuringASeekLandsOnTheNewestTargetFromTheFirstRememberedState) {
    bring(Start::ready);
    backend()->setSeekMode(media::SimulatedPlayer::SeekMode::manual);
    backend()->clearCalls();
    std::optional<bool> first, second;
    tech->seek(10, [&](bool done) { first = done; });
    tech->seek(20, [&](bool done) { second = done; });
    EXPECT_EQ(first, false) << "the replaced seek completes at once";
    EXPECT_EQ(tech->state().description(), "seeking(20.0)") << "and leaves the state to the newest";
    // A seek from ready remembers paused. Had the second seek stored the state it found, it would
    // have kept the first seek and not something to return to.
    EXPECT_EQ(tech->stateBeforeSeek(), TechState::paused()) << "the first remembered state is kept";
    runUntilIdle();
    // This lands the platform seek to 10, which is no longer wanted, so the engine sends one to
    // 20. Only the landing of that one, below, completes the second callback.
    backend()->completeSeek(true);
    runUntilIdle();
    EXPECT_FALSE(second.has_value()) << "the chase goes on to the newest target";
    backend()->completeSeek(true);
    runUntilIdle();
    EXPECT_EQ(second, true);
    EXPECT_THAT(seeks(), ElementsAre("seek(10.000,0.000,0.000)", "seek(20.000,0.000,0.000)"));
    EXPECT_EQ(tech->state(), TechState::paused());
    EXPECT_DOUBLE_EQ(tech->currentTime(), 20);
}

TEST_F(ZuvoHlsTechSeekingTests, TheTimeControlStatusDuringASeekLeavesTheStateToTheSeek) {
    bring(Start::playing);
    backend()->setSeekMode(media::SimulatedPlayer::SeekMode::manual);
    std::optional<bool> result;
    tech->seek(30, [&](bool done) { result = done; });
    runUntilIdle();
    // All three signals come while the platform seek is open. Any of them would otherwise change
    // the state, and a change here would lose the seek before it lands.
    backend()->forceTimeControlStatus(media::TimeControlStatus::paused);
    backend()->forceTimeControlStatus(media::TimeControlStatus::waitingToPlayAtSpecifiedRate);
    backend()->forceTimeControlStatus(media::TimeControlStatus::playing);
    runUntilIdle();
    EXPECT_EQ(tech->state().description(), "seeking(30.0)");
    backend()->completeSeek(true);
    runUntilIdle();
    EXPECT_EQ(result, true) << "the seek landed";
    EXPECT_EQ(tech->state(), TechState::playing());
}

TEST_F(ZuvoHlsTechSeekingTests, LiveSeeksAnswerFalseAndRestoreTheStateWithoutThePlayer) {
    // An endless item has no duration, which reads as "ready(nil)", and that makes the engine use
    // its live way of seeking.
    scriptPlayable(customUrl(), INFINITY);
    offer();
    runUntilIdle();
    backend()->makeItemReady(INFINITY);
    runUntilIdle();
    ASSERT_EQ(tech->state().description(), "ready(nil)");
    backend()->clearCalls();
    std::optional<bool> result;
    tech->seek(30, [&](bool done) { result = done; });
    // Checked before the queue runs: the refusal comes within the call, while the state is put
    // back by the time the queue is drained.
    EXPECT_EQ(result, false);
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::paused()) << "a seek from ready leaves paused";
    EXPECT_THAT(seeks(), IsEmpty());
    backend()->clearCalls();
    // Ending a live stream this way must not reach the player either, as it has no known end to
    // seek to.
    tech->end();
    EXPECT_THAT(backend()->calls(), IsEmpty());
}

TEST_F(ZuvoHlsTechSeekingTests, ASeekBeforeAnyQualityCompletesOnceWithFalseAndPutsTheStateBack) {
    int calls = 0;
    std::optional<bool> result;
    tech->seek(10, [&](bool done) {
        // Counted because the optional alone could not show a callback that is called twice.
        ++calls;
        result = done;
    });
    runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, false);
    EXPECT_EQ(tech->state(), TechState::idle());
    EXPECT_FALSE(tech->stateBeforeSeek().has_value());
    EXPECT_THAT(delegate->lines, ::testing::Contains("state seeking(0.0)")) << "clamped to the unknown duration, 0";
}

TEST_F(ZuvoHlsTechSeekingTests, TheStrategies) {
    bring(Start::ready);
    std::optional<bool> gone, live;
    // The weak pointer is empty, as if the player were already gone. The callback must be answered
    // all the same, within the call.
    VodSeekStrategy(std::weak_ptr<TechAVPlayer>()).seek(3, [&](bool done) { gone = done; });
    LiveSeekStrategy().seek(3, [&](bool done) { live = done; });
    EXPECT_EQ(gone, false);
    EXPECT_EQ(live, false);
    backend()->clearCalls();
    VodSeekStrategy strategy(tech->player());
    strategy.seek(7.001);
    runUntilIdle();
    // The strategy's own end goes to 60, the very end. Stepping back to 59 is therefore not done
    // here but by the engine, whose seeks in the table stop a second short. The 7.001 before it
    // shows the rounding up to 8.
    strategy.end();
    runUntilIdle();
    EXPECT_THAT(seeks(), ElementsAre("seek(8.000,0.000,0.000)", "seek(60.000,0.000,0.000)"));
}

}  // namespace
}  // namespace zuvo::test
