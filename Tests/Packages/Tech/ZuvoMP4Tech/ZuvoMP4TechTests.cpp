/*
 * Exercises the file engine over the simulated backend, from loading through commands and
 * observers to seeking. A load moves in steps that a test can stop between: the asset's keys are
 * answered, the item goes into the player, and the engine turns ready once the item is ready and
 * likely to keep up. Some commands change the engine's own state at once, while the delegate hears
 * of it when the queue runs, so many checks come after runUntilIdle. Times are reported in whole
 * seconds rounded down, and seek targets are rounded the same way.
 */
#include "Packages/Tech/ZuvoTech/Support/FileEngineTest.h"
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "Packages/Tech/ZuvoTech/CommonTechQuality.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/Simulated/SimulatedPictureInPictureHost.h"

#include <gmock/gmock.h>

#include <optional>

namespace zuvo {
namespace {

using media::SimulatedBackend;
using media::SimulatedPlayer;
using media::TimeControlStatus;
using media::WaitingReason;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Contains;

class ZuvoMP4TechTests : public test::FileEngineTest<ZuvoMP4Tech> {
protected:
    ZuvoMP4TechTests() : FileEngineTest("ZuvoMP4Tech", "http://127.0.0.1/media/file.mp4", 320, 180) {}
    // Picks the player calls that begin with "seek", in order: rfind with position 0 matches at
    // the very start or not at all. What is left reads like "seek(12.000,0.000,0.000)".
    std::vector<std::string> seekCalls() {
        std::vector<std::string> seeks;
        for (const auto& call : player().calls()) {
            if (call.rfind("seek", 0) == 0) seeks.push_back(call);
        }
        return seeks;
    }
};

// State mechanism --------------------------------------------------------------------------------

TEST_F(ZuvoMP4TechTests, AReleasedEngineDropsQueuedReportsAndLateKeyLoads) {
    engine->load(url(fileUrl));  // unscripted: the load waits for the test
    // Nothing ran between load and release, so even the loading report is still queued and goes
    // with the engine. The log is not bound to the engine's life and still gets both of its lines.
    engine.reset();
    runUntilIdle();
    EXPECT_THAT(delegate->states, IsEmpty()) << "the loading report was queued before the release";
    EXPECT_THAT(log->lines(), ElementsAre("info ZuvoTech.download.start " + std::string(fileUrl),
                                          "warning ZuvoTech.download.cancel " + std::string(fileUrl)));
}

// Loading ----------------------------------------------------------------------------------------

TEST_F(ZuvoMP4TechTests, ALoadOverALoadInProgressDropsTheEarlierOne) {
    const std::string other = "http://127.0.0.1/media/other.mp4";
    engine->load(url(fileUrl));  // unscripted: its keys wait
    // The second url alone has a script, so its keys are answered while those of the first stay
    // open until the new load replaces them.
    sim->script(other, SimulatedBackend::playableDescription(20));
    engine->load(url(other));
    runUntilIdle();
    ASSERT_NE(engine->player()->currentItem(), nullptr);
    EXPECT_EQ(engine->player()->currentItem()->asset()->url().absoluteString(), other);
    EXPECT_THAT(player().calls(), Not(Contains("setItem(" + std::string(fileUrl) + ")"))) << "the earlier item never plays";
    EXPECT_FALSE(sim->assets().front()->isLoading()) << "the first load was cancelled";
    // Replacing a load is not logged as a cancel, unlike releasing the engine during one.
    for (const auto& line : log->lines()) EXPECT_THAT(line, Not(HasSubstr("ZuvoTech.download.cancel")));
}

TEST_F(ZuvoMP4TechTests, LoadingPutsTheItemInThePlayerAfterTheKeysAndLogsTheTracks) {
    engine->load(url(fileUrl));
    EXPECT_TRUE(engine->state().is<TechState::Loading>());
    EXPECT_EQ(engine->player()->currentItem(), nullptr) << "the item waits for its keys";
    // Answers the keys by hand, which makes the moment before the item reaches the player visible
    // to the checks above.
    ASSERT_TRUE(sim->lastAsset()->answer(SimulatedBackend::playableDescription(10, 320, 180)));
    runUntilIdle();
    ASSERT_NE(engine->player()->currentItem(), nullptr);
    // The item end has to pause the player; this is what leaves the rate at 0 when a file
    // completes.
    EXPECT_EQ(engine->player()->actionAtItemEnd(), media::ActionAtItemEnd::pause);
    // Being in the player is not enough for ready: nothing has made the item ready yet, so loading
    // is still the one state reported.
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("loading"));
    auto lines = log->lines();
    // Guards the indexes below, and shows that nothing else was logged on the way.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "info ZuvoTech.download.start " + std::string(fileUrl));
    EXPECT_EQ(lines[1], "info ZuvoTech.download.end " + std::string(fileUrl));
    EXPECT_THAT(lines[2], HasSubstr("debug ZuvoTech.download.tracks <AssetTrack 1 video"));
}

TEST_F(ZuvoMP4TechTests, TracksAreLoggedAsNoneWithoutTracks) {
    auto description = SimulatedBackend::playableDescription(10);
    // An empty track list is logged as the word "none" and leads to no quality announcement.
    description.tracks.clear();
    sim->script(fileUrl, description);
    engine->load(url(fileUrl));
    runUntilIdle();
    EXPECT_EQ(log->lines().back(), "debug ZuvoTech.download.tracks none");
    EXPECT_THAT(delegate->qualities, IsEmpty()) << "no video track, no quality";
}

TEST_F(ZuvoMP4TechTests, TheFileQualityIsAnnouncedOnceButNotOffered) {
    sim->script(fileUrl, SimulatedBackend::playableDescription(10, 320, 180));
    engine->load(url(fileUrl));
    runUntilIdle();
    ASSERT_EQ(delegate->qualities.size(), 1u);
    ASSERT_EQ(delegate->qualities[0].size(), 1u);
    auto quality = delegate->qualities[0][0];
    EXPECT_EQ(quality->resolution(), (Size{320, 180}));
    EXPECT_EQ(quality->bandwidth(), 0);
    // The id is random, so its length is all that can be compared.
    EXPECT_EQ(quality->id().size(), 36u);
    // The quality is told to the delegate for information; the engine itself lists none and has
    // none selected, so nothing can be chosen from it.
    EXPECT_THAT(engine->qualities(), IsEmpty());
    EXPECT_EQ(engine->quality(), nullptr);
    // The item turning ready is a further point at which the file is known, and it must not bring
    // a second announcement.
    player().makeItemReady(10);
    runUntilIdle();
    EXPECT_EQ(delegate->qualities.size(), 1u) << "announced once";
}

TEST_F(ZuvoMP4TechTests, SelectingAnyQualityAnswersQualityNotExists) {
    loadReady(10);
    // A null quality gets the same answer as a real one.
    for (TechQualityPtr quality : {TechQualityPtr(CommonTechQuality::create()), TechQualityPtr(nullptr)}) {
        auto answer = engine->select(quality);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->is<TechError::QualityNotExists>());
    }
}

TEST_F(ZuvoMP4TechTests, AFailedMetadataKeyEndsInAnAssetStatusErrorWithItsLogLine) {
    auto description = SimulatedBackend::playableDescription(10);
    // The delegate's state description names just the kind of error; the text given here is found
    // in the log line.
    description.keyErrors["commonMetadata"] = media::MediaError::make(media::MediaError::Code::notFound, "HTTP 404");
    sim->script(fileUrl, description);
    engine->load(url(fileUrl));
    runUntilIdle();
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("loading", "error(TechError.assetStatus)"));
    EXPECT_THAT(log->lines().back(), HasSubstr("error ZuvoTech.download.error"));
    EXPECT_THAT(log->lines().back(), HasSubstr("HTTP 404"));
}

TEST_F(ZuvoMP4TechTests, ReadyRoundsTheDurationDownAndActivatesTheAudioSession) {
    sim->script(fileUrl, SimulatedBackend::playableDescription(10.6));
    engine->load(url(fileUrl));
    runUntilIdle();
    // The item is ready but not likely to keep up. Both are needed, so the engine stays in loading
    // until the second condition is met below.
    player().makeItemReady(10.6, false);
    runUntilIdle();
    EXPECT_TRUE(engine->state().is<TechState::Loading>()) << "not ready while not likely to keep up";
    player().setLikelyToKeepUp(true);
    runUntilIdle();
    // 10.6 seconds become 10 in the ready state as well as in duration().
    EXPECT_EQ(delegate->stateTexts().back(), "ready(10.0)");
    EXPECT_EQ(engine->duration(), 10);
    // The session is made active before its category is set, and this happens on the way to ready.
    EXPECT_THAT(sim->simulatedAudioSession()->calls(), ElementsAre("setActive(true)", "setCategory(playback)"));
}

// Commands ---------------------------------------------------------------------------------------

TEST_F(ZuvoMP4TechTests, PlayingWhenTheApplicationBecomesActiveStartsAtOnce) {
    loadReady(30);
    engine->play(TechPlayingContext::didBecomeActive);
    runUntilIdle();  // no clock step: nothing waits for a delay
    EXPECT_EQ(player().rate(), 1);
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("playing"));
}

TEST_F(ZuvoMP4TechTests, APauseIsKeptWhenThePlayerStartsJustBeforeItsTurn) {
    expectPausesKeptWhileThePlayerStarts([this] { loadReady(30); });
}

TEST_F(ZuvoMP4TechTests, TheRateAppliesWhilePlayingOnly) {
    loadReady(30);
    // Remembered while paused and applied by play(). Passing it on at once would start the player,
    // since a rate other than 0 means playing.
    engine->setPlaybackRate(TechPlaybackRate::rate2x);
    runUntilIdle();
    EXPECT_EQ(player().rate(), 0) << "paused: nothing changes on the player";
    engine->play();
    runUntilIdle();
    EXPECT_EQ(player().rate(), 2);
    engine->setPlaybackRate(TechPlaybackRate::rate0x50);
    runUntilIdle();
    EXPECT_EQ(player().rate(), 0.5f);
}

TEST_F(ZuvoMP4TechTests, StopLeavesTheEngineIdleWithoutItem) {
    loadAndPlay(30);
    engine->stop();
    runUntilIdle();
    EXPECT_TRUE(engine->state().is<TechState::Idle>());
    // Idle means that the item is gone too, not merely that the player rests.
    EXPECT_EQ(engine->player()->currentItem(), nullptr);
    EXPECT_EQ(player().rate(), 0);
}

TEST_F(ZuvoMP4TechTests, EndPausesAndSeeksToTheWholeSecondsOfTheDuration) {
    sim->script(fileUrl, SimulatedBackend::playableDescription(12.8));
    // Nothing is loaded yet, so end() has nowhere to go and must not send a seek to the player.
    engine->end();
    EXPECT_THAT(seekCalls(), IsEmpty());
    engine->load(url(fileUrl));
    runUntilIdle();
    player().makeItemReady(12.8);
    runUntilIdle();
    engine->end();
    // Checked without running the queue: the seek reaches the player within end() itself. Its
    // target is 12, the rounded duration, not the 12.8 of the file.
    EXPECT_THAT(seekCalls(), ElementsAre("seek(12.000,0.000,0.000)"));
    EXPECT_EQ(player().rate(), 0);
}

TEST_F(ZuvoMP4TechTests, VolumeGoesToThePlayerAndTheSystemAndComesBack) {
    loadReady(10);
    // Drops volume reports from loading, so that the two counted below both come from setVolume.
    delegate->volumes.clear();
    engine->setVolume(0.25f);
    runUntilIdle();
    EXPECT_EQ(player().volume(), 0.25f);
    EXPECT_EQ(media::AudioSession::shared()->outputVolume().value(), 0.25f);
    // The write goes to the player and to the system volume; the system's change then comes back
    // and is written once more, with the same value. It stops there, as a third report would fail
    // the check.
    EXPECT_THAT(delegate->volumes, ElementsAre(0.25f, 0.25f)) << "the system volume's echo is a write too";
    // The other direction: a change made in the system has to reach both the engine and its
    // player.
    media::AudioSession::shared()->setOutputVolume(0.75f);
    runUntilIdle();
    EXPECT_EQ(engine->volume(), 0.75f);
    EXPECT_EQ(player().volume(), 0.75f);
}

TEST_F(ZuvoMP4TechTests, PictureInPictureIsMadeOnFirstReadOverTheEngineLayerAndKept) {
    EXPECT_EQ(engine->pipController(), nullptr) << "no floating window on this platform";
    sim->setPictureInPictureHost(std::make_shared<media::SimulatedPictureInPictureHost>());
    EXPECT_EQ(engine->pipController(), nullptr) << "the first answer is kept";
    // The first answer is kept for the life of an engine, even when it was null, so a host has to
    // be set before the first read. That takes a new engine here.
    renewEngine();
    sim->setPictureInPictureHost(std::make_shared<media::SimulatedPictureInPictureHost>());
    auto controller = engine->pipController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(engine->pipController(), controller);
    EXPECT_NE(std::dynamic_pointer_cast<media::PlayerLayer>(engine->layer()), nullptr);
}

// Observers --------------------------------------------------------------------------------------

TEST_F(ZuvoMP4TechTests, TheTickReportsWholeSecondsRoundedDownAndTheFileCompletesAtItsEnd) {
    loadReady(13.5);
    player().setPosition(12.9);
    engine->play();
    runUntilIdle();
    ASSERT_FALSE(delegate->times.empty());
    EXPECT_EQ(delegate->times.front(), 12) << "the tick at 12.9, when playback starts, reports 12";
    // The rounding is for the reports; currentTime() still gives the exact position.
    EXPECT_EQ(engine->currentTime(), 12.9);
    // Moves the position to about 13.1. That is past the rounded duration of 13 but short of the
    // real end at 13.5, so the engine must go on playing.
    advance(0.2);
    EXPECT_EQ(delegate->times.back(), 13) << "the whole duration";
    EXPECT_EQ(delegate->stateTexts().back(), "playing") << "half a second of the file is still to play";
    // Reaches about 13.6 and so passes the real end, which is what completes the file.
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(delegate->stateTexts().back(), "completed");
    EXPECT_EQ(delegate->times.back(), 13) << "the time at the end is the duration";
    // Once completed, the engine answers with its rounded duration, 13, and not with the 13.5
    // where the item stopped.
    EXPECT_EQ(engine->currentTime(), engine->duration());
    EXPECT_THAT(log->lines().back(), "info ZuvoTech.player.end");
}

TEST_F(ZuvoMP4TechTests, AFileWithAFractionalLengthCompletesAtItsEnd) {
    loadAndPlay(10.6);
    advance(11);
    runUntilIdle();
    EXPECT_EQ(delegate->stateTexts().back(), "completed");
    EXPECT_EQ(player().rate(), 0) << "the item end paused the player";
    // The rounded duration of 10 and the real end at 10.6 are both passed in one step, and they
    // may not lead to a report each.
    EXPECT_EQ(std::count(delegate->states.begin(), delegate->states.end(), TechState::completed()), 1);
}

TEST_F(ZuvoMP4TechTests, NoTickIsReportedInAnError) {
    loadReady(30);
    player().failItem(media::MediaError::make(media::MediaError::Code::decode, "broken"));
    runUntilIdle();
    // Playing is forced on the player so that its clock moves although the engine is in error. The
    // position then passes 2.9, which proves that the missing ticks were held back and not simply
    // absent.
    player().forceTimeControlStatus(TimeControlStatus::playing);  // the player runs on regardless
    engine->player()->play();
    advance(3);
    EXPECT_GT(engine->currentTime(), 2.9);
    EXPECT_THAT(delegate->times, IsEmpty());
    EXPECT_TRUE(engine->state().isError());
}

TEST_F(ZuvoMP4TechTests, AStallWithoutAWaitingPolicyStillBuffers) {
    loadAndPlay(30);
    engine->player()->setAutomaticallyWaitsToMinimizeStalling(false);
    player().setStalled(true);
    runUntilIdle();
    // The states are not cleared after this, so the second check below repeats the buffering
    // entry.
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("buffering"));
    player().setStalled(false);
    runUntilIdle();
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("buffering", "playing"));
}

TEST_F(ZuvoMP4TechTests, KeepingUpAgainWhilePlayingRestoresTheRate) {
    loadAndPlay(30);
    engine->player()->setRate(0);  // something stopped the player under the engine
    runUntilIdle();
    // The engine still counts as playing although the player stands at rate 0; this mismatch is
    // what the next steps have to repair.
    ASSERT_TRUE(engine->state().is<TechState::Playing>());
    player().setLikelyToKeepUp(false);
    // The return to likely, while the engine is playing, is what sets the rate from 0 to 1 again.
    player().setLikelyToKeepUp(true);
    runUntilIdle();
    EXPECT_EQ(player().rate(), 1);
}

TEST_F(ZuvoMP4TechTests, PlayingTwiceInARowReportsPlayingOnce) {
    loadAndPlay(30);
    player().forceTimeControlStatus(TimeControlStatus::playing);
    // Waiting for want of an item is not a stall, so it must not be reported as buffering. The
    // playing state after it equals the one before and is not repeated either.
    player().forceTimeControlStatus(TimeControlStatus::waitingToPlayAtSpecifiedRate, WaitingReason::withNoItemToPlay);
    player().forceTimeControlStatus(TimeControlStatus::playing);
    runUntilIdle();
    EXPECT_THAT(delegate->states, IsEmpty()) << "it was playing all along";
}

TEST_F(ZuvoMP4TechTests, TheCacheFollowsTheBufferedRangeAlsoWhenCompleted) {
    loadAndPlay(5);
    std::vector<double> cache;
    // The 0 in the result is the value from before any range was buffered.
    auto sub = engine->cache().sink([&](double c) { cache.push_back(c); });
    player().setBufferedUntil(3.5);
    // Six seconds go past the end of the five second file, so the next range arrives when the
    // engine has already completed and still has to reach the cache.
    advance(6);
    player().setBufferedUntil(5);
    runUntilIdle();
    EXPECT_TRUE(engine->state().is<TechState::Completed>());
    EXPECT_THAT(cache, ElementsAre(0, 3.5, 5));
    // No item counts as nothing buffered.
    EXPECT_EQ(ZuvoMP4Tech::buffer(nullptr), 0);
}

// Seeking ----------------------------------------------------------------------------------------

TEST_F(ZuvoMP4TechTests, ASeekGoesToTheWholeSecondBelowItsTarget) {
    loadReady(30);
    std::optional<bool> done;
    engine->seek(12.7, [&](bool f) { done = f; });
    // The state changes within the call and already carries the rounded target, 12 for 12.7. The
    // delegate and the completion follow once the queue runs.
    EXPECT_EQ(engine->state().description(), "seeking(12.0)");
    EXPECT_THAT(seekCalls(), ElementsAre("seek(12.000,0.000,0.000)"));
    runUntilIdle();
    EXPECT_EQ(done, true);
    // The engine was ready before the seek, and a seek from ready ends in paused.
    EXPECT_THAT(delegate->stateTexts(), ElementsAre("seeking(12.0)", "paused"));
    ASSERT_FALSE(delegate->times.empty());
    EXPECT_EQ(delegate->times.back(), 12) << "a seek ending paused reports its time";
}

// The state is not restored literally in each case: ready and completed come back as paused, and
// buffering comes back as playing. A target at the end of the file overrides this and completes.
TEST_F(ZuvoMP4TechTests, ASeekEndsInTheStateItStartedFrom) {
    struct Case {
        const char* name;
        std::function<void()> before;
        double to;
        const char* after;
    };
    // Targets are clamped to the file and rounded down before they are judged. For 30 seconds, 75
    // becomes 30 and completes, -5 becomes 0, and 29.9 becomes 29, which is still a whole second
    // before the end and so ends paused.
    const Case cases[] = {
        {"ready", [] {}, 5, "paused"},
        {"playing", [this] { engine->play(); }, 5, "playing"},
        {"paused", [this] { engine->pause(); }, 5, "paused"},
        {"buffering", [this] {
             engine->play();
             // The player has to be really playing before it stalls, so the queue runs in between.
             runUntilIdle();
             player().setStalled(true);
         }, 5, "playing"},
        {"completed, seeking back", [this] {
             engine->play();
             // One second more than the file lasts, so the seek starts from completed.
             advance(31);
         }, 5, "paused"},
        {"past the end", [] {}, 75, "completed"},
        {"below zero", [] {}, -5, "paused"},
        {"to the duration", [] {}, 30, "completed"},
        {"a second before the end is not less than a second", [] {}, 29.9, "paused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renewEngine();
        loadReady(30);
        c.before();
        runUntilIdle();
        // The checks below count from the first report of the seek, so the reports of loading and
        // of `before` must be gone by now.
        forget();
        std::optional<bool> done;
        engine->seek(c.to, [&](bool f) { done = f; });
        runUntilIdle();
        EXPECT_EQ(done, true);
        auto reported = delegate->stateTexts();
        // Further reports may follow the seek; the first two are the ones judged, and they have to
        // exist before they are indexed.
        ASSERT_GE(reported.size(), 2u);
        EXPECT_EQ(reported[0].rfind("seeking(", 0), 0u);
        EXPECT_EQ(reported[1], c.after) << "the state right after the seek";
    }
}

TEST_F(ZuvoMP4TechTests, AnyFinishedSeekCompletesWhileTheDurationIsZero) {
    sim->script(fileUrl, SimulatedBackend::playableDescription(30));
    engine->load(url(fileUrl));
    runUntilIdle();
    std::optional<bool> done;
    // The item was not made ready, so the duration is still 0. The target 12 is clamped to 0,
    // which is also the end of the file as far as the engine knows, and the seek therefore ends in
    // completed.
    engine->seek(12, [&](bool f) { done = f; });
    EXPECT_EQ(engine->state().description(), "seeking(0.0)") << "the clamp pins to the unknown duration";
    runUntilIdle();
    EXPECT_EQ(done, true);
    EXPECT_EQ(engine->state().description(), "completed");
}

TEST_F(ZuvoMP4TechTests, AnUnfinishedSeekAnswersFalseAndRestoresNothing) {
    loadAndPlay(30);
    // With a failed player the seek is answered with false, which leads to the unfinished case.
    player().setPlayerStatus(media::PlayerStatus::failed);
    std::vector<bool> answers;
    engine->seek(10, [&](bool f) { answers.push_back(f); });
    runUntilIdle();
    EXPECT_THAT(answers, ElementsAre(false));
    // The state stays at seeking: going back to playing would claim a seek that did not happen.
    EXPECT_EQ(engine->state().description(), "seeking(10.0)");
    // The remembered state stays for the next seek, which restores it.
    player().setPlayerStatus(media::PlayerStatus::readyToPlay);
    // This seek starts from seeking and not from playing, so the playing checked at the end can
    // come just from the state remembered at the first seek.
    engine->seek(20, [&](bool f) { answers.push_back(f); });
    runUntilIdle();
    EXPECT_THAT(answers, ElementsAre(false, true));
    EXPECT_EQ(engine->state().description(), "playing");
}

TEST_F(ZuvoMP4TechTests, ASeekDuringASeekGoesThroughTheChase) {
    loadReady(30);
    // Seeks now stay open in the player until completeSeek, which makes room for a second one
    // during the first.
    player().setSeekMode(SimulatedPlayer::SeekMode::manual);
    std::vector<std::pair<int, bool>> answers;
    engine->seek(10, [&](bool f) { answers.emplace_back(1, f); });
    engine->seek(20, [&](bool f) { answers.emplace_back(2, f); });
    EXPECT_THAT(answers, ElementsAre(std::pair{1, false})) << "the replaced seek completes at once";
    // Finishes the player's seek to 10, whose caller has already been answered with false. The
    // engine then sends the player on to 20 and calls no completion yet.
    ASSERT_TRUE(player().completeSeek(true));
    runUntilIdle();
    EXPECT_THAT(answers, ElementsAre(std::pair{1, false})) << "the chase goes on to the newest target";
    ASSERT_TRUE(player().completeSeek(true));
    runUntilIdle();
    EXPECT_THAT(answers, ElementsAre(std::pair{1, false}, std::pair{2, true}));
    // The second target reached the player after the first seek had finished there, and each
    // target was sent once.
    EXPECT_THAT(seekCalls(), ElementsAre("seek(10.000,0.000,0.000)", "seek(20.000,0.000,0.000)"));
    // The state is the one due after a seek from ready, although two seeks lie in between.
    EXPECT_EQ(engine->state(), TechState::paused());
    EXPECT_DOUBLE_EQ(engine->currentTime(), 20);
}

}  // namespace
}  // namespace zuvo
