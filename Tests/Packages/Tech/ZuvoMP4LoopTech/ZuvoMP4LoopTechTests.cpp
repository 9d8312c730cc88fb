/*
 * Runs the looping engine against the simulated media backend, where a test decides what a file
 * contains, how far the clock moves and when the player stalls. A test loads or scripts one file,
 * lets the queued work run, and then compares what the recording delegate, the engine's log and
 * the simulated player have kept. The rules checked are those that set looping apart from plain
 * playback: a length limit, no completion at the loop point, a fixed rate, and no seeking or
 * quality choice.
 */
#include "Packages/Tech/ZuvoTech/Support/FileEngineTest.h"
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"
#include "Packages/Tech/ZuvoTech/CommonTechQuality.h"
#include "Platform/Media/MediaError.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

namespace zuvo {
namespace {

using media::SimulatedBackend;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ZuvoMP4LoopTechTests : public test::FileEngineTest<ZuvoMP4LoopTech> {
protected:
    ZuvoMP4LoopTechTests() : FileEngineTest("ZuvoMP4LoopTech", "http://127.0.0.1/media/loop.mp4") {}
};

// The limit is exclusive: 299.9 is accepted and 300 is refused. An accepted length is rounded down
// to whole seconds, so 9.6 gives 9 both in the ready state and in duration(), while a refused file
// leaves duration() at 0.
TEST_F(ZuvoMP4LoopTechTests, FilesShorterThanThreeHundredSecondsLoadAndLongerOnesAreRefused) {
    struct Case {
        double seconds;
        const char* state;
        double duration;
    };
    const Case cases[] = {
        {9.6, "ready(9.0)", 9},
        {299.9, "ready(299.0)", 299},
        {300, "error(TechError.loopDuration)", 0},
        {301, "error(TechError.loopDuration)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Each row gets its own engine, since the looper and duration of the row before could
        // otherwise satisfy the checks.
        renewEngine();
        // The delegate outlives the engine, so the states of the previous row have to go before
        // ElementsAre can compare the whole list.
        delegate->states.clear();
        load(c.seconds);
        EXPECT_THAT(delegate->stateTexts(), ElementsAre("loading", c.state));
        EXPECT_EQ(engine->duration(), c.duration);
        ASSERT_NE(engine->looper(), nullptr) << "the looper is set up either way";
        EXPECT_TRUE(player().isLooping());
        // The download itself succeeds even when the file is then refused, so the newest line is
        // the end line and no error line follows it.
        EXPECT_EQ(log->lines().back(), "info ZuvoTech.download.end " + std::string(fileUrl));
    }
}

// The error state has to survive play(): neither the state nor the player's rate may move once a
// file has been refused.
TEST_F(ZuvoMP4LoopTechTests, ARefusedFileDoesNotPlay) {
    load(301);
    engine->play();
    runUntilIdle();
    EXPECT_TRUE(engine->state().isError());
    EXPECT_EQ(player().rate(), 0);
}

TEST_F(ZuvoMP4LoopTechTests, TheLoopPointChangesNoStateAndNothingCompletes) {
    loadAndPlay(3);
    // Ten seconds of a three second file are three whole loops (9 seconds) and one second more,
    // hence loopCount() 3 and a position of 1. The tick that falls on a loop point reads 0, so 3
    // is not among the reported times.
    advance(10);
    EXPECT_THAT(delegate->states, IsEmpty());
    EXPECT_EQ(engine->looper()->loopCount(), 3);
    EXPECT_NEAR(engine->currentTime(), 1, 1e-9);
    EXPECT_EQ(player().rate(), 1);
    // The ticks of the playback position, which starts over at each loop.
    EXPECT_THAT(delegate->times, ElementsAre(1, 2, 0, 1, 2, 0, 1, 2, 0, 1));
}

TEST_F(ZuvoMP4LoopTechTests, TicksReportThePositionUnrounded) {
    load(30);
    // Set before play(), so the first tick already carries the fraction. The plain file engine
    // reports 12 for the same position.
    player().setPosition(12.9);
    engine->play();
    runUntilIdle();
    // front() on an empty vector is undefined, so the test has to stop here if no tick came.
    ASSERT_FALSE(delegate->times.empty());
    EXPECT_EQ(delegate->times.front(), 12.9) << "the tick at the start of playback";
}

TEST_F(ZuvoMP4LoopTechTests, ThePlaybackRateReadsNormalWhateverIsWritten) {
    loadAndPlay(5);
    for (auto rate : {TechPlaybackRate::rate2x, TechPlaybackRate::rate0x25, TechPlaybackRate::custom(3)}) {
        engine->setPlaybackRate(rate);
        // The queue runs before the checks, so that a rate reaching the player with a delay would
        // show as well.
        runUntilIdle();
        EXPECT_EQ(engine->playbackRate(), TechPlaybackRate::normal);
        EXPECT_EQ(player().rate(), 1);
    }
}

TEST_F(ZuvoMP4LoopTechTests, SeekEndQualitiesAndPictureInPictureAreNotOffered) {
    loadAndPlay(5);
    // Drops the calls that loading and playing recorded, so that the empty list below speaks of
    // seek() and end() alone.
    player().clearCalls();
    bool called = false;
    // The seek is ignored as a whole, its completion included, so a caller must not wait for that
    // completion before going on.
    engine->seek(2, [&](bool) { called = true; });
    engine->end();
    runUntilIdle();
    EXPECT_FALSE(called) << "a seek completion is never called";
    EXPECT_THAT(player().calls(), IsEmpty());
    EXPECT_THAT(delegate->states, IsEmpty());
    // Even a valid quality is answered with an error, in line with the empty qualities() list.
    EXPECT_TRUE(engine->select(CommonTechQuality::create())->is<TechError::QualityNotExists>());
    EXPECT_THAT(engine->qualities(), IsEmpty());
    EXPECT_THAT(delegate->qualities, IsEmpty());
    EXPECT_EQ(engine->pipController(), nullptr);
}

TEST_F(ZuvoMP4LoopTechTests, AStallBuffersThenPlaysAgain) {
    loadAndPlay(5);
    player().setStalled(true);
    // Each change gets its own run of the queue; the stall has to be reported before it is lifted,
    // or there would be no buffering state to see.
    runUntilIdle();
    player().setStalled(false);
    runUntilIdle();
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("buffering", "playing"));
}

TEST_F(ZuvoMP4LoopTechTests, TheCacheIsTheVideoTrackLengthOnceLoaded) {
    auto description = SimulatedBackend::playableDescription(20);
    // The range is a start and a length: 0.5 + 12.25 = 12.75. The cache is therefore where the
    // video track ends, neither its length alone nor the 20 seconds of the file.
    description.tracks[0].timeRange = {media::Time::fromSeconds(0.5), media::Time::fromSeconds(12.25)};
    sim->script(fileUrl, description);
    std::vector<double> cache;
    // Subscribed before the load, so that the 0 from the time before the tracks are known is
    // recorded too.
    auto sub = engine->cache().sink([&](double c) { cache.push_back(c); });
    engine->load(url(fileUrl));
    runUntilIdle();
    EXPECT_THAT(cache, ElementsAre(0, 12.75));
}

TEST_F(ZuvoMP4LoopTechTests, TheBufferOfAnAssetWithoutVideoIsZero) {
    auto description = SimulatedBackend::playableDescription(20);
    description.tracks[0].mediaType = media::MediaType::audio;
    sim->script(fileUrl, description);
    // Starts out empty to tell an answer of 0 from a callback that was not called.
    std::optional<double> buffer;
    ZuvoMP4LoopTech::buffer(media::Asset::create(url(fileUrl)), [&](double b) { buffer = b; });
    runUntilIdle();
    EXPECT_EQ(buffer, 0);
}

TEST_F(ZuvoMP4LoopTechTests, AFailedMetadataKeyEndsInAnAssetStatusErrorWithItsLogLine) {
    auto description = SimulatedBackend::playableDescription(10);
    // The message given here ends up in the log line, while the delegate's state description names
    // just the kind of error. No end line may follow, which ElementsAre checks by comparing the
    // whole log.
    description.keyErrors["commonMetadata"] = media::MediaError::make(media::MediaError::Code::unsupported, "not media");
    sim->script(fileUrl, description);
    engine->load(url(fileUrl));
    runUntilIdle();
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("loading", "error(TechError.assetStatus)"));
    EXPECT_THAT(log->lines(), ElementsAre("info ZuvoTech.download.start " + std::string(fileUrl),
                                          "error ZuvoTech.download.error not media"));
}

TEST_F(ZuvoMP4LoopTechTests, AFileThatIsNotPlayableEndsInAnAssetStatusErrorInsteadOfReady) {
    auto description = SimulatedBackend::playableDescription(10);
    description.playable = false;
    // With an invalid duration as well, the length limit has nothing to judge; the refusal has to
    // come from the file not being playable, and the error text says so.
    description.duration = media::Time::invalid();
    sim->script(fileUrl, description);
    engine->load(url(fileUrl));
    runUntilIdle();
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("loading", "error(TechError.assetStatus)"));
    EXPECT_THAT(engine->state().get<TechState::Error>()->error.localizedDescription(), HasSubstr("not playable"));
}

TEST_F(ZuvoMP4LoopTechTests, PauseAndStopActOnThePlayer) {
    loadAndPlay(5);
    engine->pause();
    runUntilIdle();
    EXPECT_EQ(player().rate(), 0);
    // Just the queue runs after this and the clock stays where it is, so a start put off by a
    // delay would leave the rate at 0.
    engine->play(TechPlayingContext::didBecomeActive);
    runUntilIdle();
    EXPECT_EQ(player().rate(), 1) << "the context is ignored: no delay";
    engine->stop();
    runUntilIdle();
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("paused", "playing", "idle"));
    EXPECT_EQ(engine->player()->currentItem(), nullptr);
    EXPECT_EQ(player().rate(), 0);
}

TEST_F(ZuvoMP4LoopTechTests, APauseIsKeptWhenThePlayerStartsJustBeforeItsTurn) {
    // The scenario takes the loading step as a function. Five seconds keep the file below the
    // length limit.
    expectPausesKeptWhileThePlayerStarts([this] { load(5); });
}

TEST_F(ZuvoMP4LoopTechTests, AReleaseBeforeTheKeysLoadIsLoggedAsACancel) {
    engine->load(url(fileUrl));
    // The url has no script, so its keys stay unanswered and the release below falls inside the
    // load. Running the queue first lets the loading report out before the engine goes.
    runUntilIdle();
    engine.reset();
    runUntilIdle();
    EXPECT_EQ(log->lines().back(), "warning ZuvoTech.download.cancel " + std::string(fileUrl));
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("loading"));
}

TEST_F(ZuvoMP4LoopTechTests, ReadyActivatesTheAudioSessionAndReleaseDeactivatesIt) {
    load(5);
    // The order counts: the session is made active first and gets its category second.
    EXPECT_THAT(sim->simulatedAudioSession()->calls(), ElementsAre("setActive(true)", "setCategory(playback)"));
    engine.reset();
    runUntilIdle();
    EXPECT_EQ(sim->simulatedAudioSession()->calls().back(), "setActive(false,notifyOthersOnDeactivation)");
}

}  // namespace
}  // namespace zuvo
