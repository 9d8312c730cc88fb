/*
 * Follows engine reports and system notifications through a content player to its delegate, its
 * layer and the commands it sends back. The first test calls the mapping function `playerState`
 * directly; the others drive a player over a scripted engine. A ready report that needs a start
 * seek is held back until that seek ends, which the tests bring about with `finishSeek`. For
 * interruptions and foreground changes, the player remembers whether a pause was its own doing,
 * and that decides whether it resumes later.
 */
#include "ContentPlayerTestSupport.h"
#include "Packages/ZuvoPlayerFactory/Players/Content/TechStateMapping.h"

namespace zuvo::test {
namespace {

TEST(TechStateMappingTests, EveryEngineStateMapsToItsPlayerState) {
    using A = ContentPlayer::Autoplay;
    struct Case {
        const char* name;
        TechState engine;
        std::optional<A> autoplay;
        bool pausedByObserver;
        PlayerState expected;
    };
    // The position of ready comes from the autoplay record and is used only when it fits the
    // duration: 30 and 100 of 100 are kept, 150 becomes 0, and without a duration it is 0 as well.
    // The observer flag matters for paused alone; the buffering row sets it and still expects
    // plain buffering.
    const Case cases[] = {
        {"ready at the autoplay position", TechState::ready(100.0), A{30, true}, false, PlayerState::ready(30, 100.0)},
        {"ready without autoplay", TechState::ready(100.0), std::nullopt, false, PlayerState::ready(0, 100.0)},
        {"ready past the duration", TechState::ready(100.0), A{150, false}, false, PlayerState::ready(0, 100.0)},
        {"ready at the duration", TechState::ready(100.0), A{100, false}, false, PlayerState::ready(100, 100.0)},
        {"ready live", TechState::ready(std::nullopt), A{30, false}, false, PlayerState::ready(0, std::nullopt)},
        {"seeking", TechState::seeking(12.5), std::nullopt, false, PlayerState::seeking(12.5)},
        {"loop error", TechState::error(TechError::loopDuration()), std::nullopt, false,
         PlayerState::error(PlayerError::loop())},
        {"other error", TechState::error(TechError::playlistEmpty()), std::nullopt, false,
         PlayerState::error(PlayerError::other(std::make_shared<TechError>(TechError::playlistEmpty())))},
        {"idle", TechState::idle(), std::nullopt, false, PlayerState::idle()},
        {"buffering", TechState::buffering(), std::nullopt, true, PlayerState::buffering()},
        {"playing", TechState::playing(), std::nullopt, false, PlayerState::playing()},
        {"paused by the observer", TechState::paused(), std::nullopt, true, PlayerState::paused(true)},
        {"paused otherwise", TechState::paused(), std::nullopt, false, PlayerState::paused(false)},
        {"completed", TechState::completed(), std::nullopt, false, PlayerState::completed()},
    };
    for (const auto& c : cases) {
        auto mapped = playerState(c.engine, c.autoplay, c.pausedByObserver);
        // Comparing the texts prints both sides on a failure, which the true check below cannot
        // do.
        EXPECT_EQ(mapped.description(), c.expected.description()) << c.name;
        EXPECT_TRUE(mapped == c.expected) << c.name;
    }
    EXPECT_TRUE(playerState(TechState::uninitialized(), std::nullopt, false).is<PlayerState::Uninitialized>());
    // The engine's error travels inside the player's error behind a shared pointer. Unpacking it
    // checks the carried error itself, whatever the equality of states compares.
    const auto other = playerState(TechState::error(TechError::playlistEmpty()), std::nullopt, false);
    const auto* carried = other.get<PlayerState::Error>()->error.get<PlayerError::Other>();
    // Stops the test if the error is of another kind, since the next line follows the pointer.
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->error->description(), TechError::playlistEmpty().description());
}

class ContentPlayerStateTests : public ContentPlayerTest {};

TEST_F(ContentPlayerStateTests, AutoplayAppliesOnReadyAndShowsTheLayerOnlyWhenPositioned) {
    struct Case {
        const char* name;
        ContentPlayer::Autoplay autoplay;
        std::optional<double> duration;
        // The engine call expected while the start is being positioned. When absent, the start
        // needs no seek and the layer must show as soon as ready is reported.
        std::optional<std::string> seek;
        Log states;
        Log calls;
        /// The engine's state when its seek completes (an engine ends a seek into its last
        /// second as completed).
        std::optional<TechState> engineAfterSeek = std::nullopt;
    };
    // A start past the end is cut to the duration, 150 to 100, and reported as ready and completed
    // with no play despite autostart. At 99.5 the seek goes out unchanged, but the engine ends it
    // as completed, so ready reports 100. Without a duration the 30 is dropped and play starts
    // from 0.
    const Case cases[] = {
        {"start at 30 and play", {30, true}, 100.0, "seek 30", {"ready(position: 30.0, duration: 100.0)"},
         {"seek 30", "play"}},
        {"past the end is the end", {150, true}, 100.0, "seek 100",
         {"ready(position: 100.0, duration: 100.0)", "completed"}, {"seek 100"}},
        {"in the last second the engine completes", {99.5, true}, 100.0, "seek 99.5",
         {"ready(position: 100.0, duration: 100.0)", "completed"}, {"seek 99.5"}, TechState::completed()},
        {"at the end completes", {100, true}, 100.0, "seek 100",
         {"ready(position: 100.0, duration: 100.0)", "completed"}, {"seek 100"}},
        {"no duration: no seek", {30, true}, std::nullopt, std::nullopt, {"ready(position: 0.0, duration: nil)"},
         {"play"}},
        {"position 0 without autostart", {0, false}, 42.0, std::nullopt, {"ready(position: 0.0, duration: 42.0)"}, {}},
    };
    for (const auto& c : cases) {
        tech = std::make_shared<ScriptedTech>();
        // A new delegate gives each case an empty log. Both objects are replaced before `make`,
        // which hands them to the player, and nothing is cleared afterward, so everything from the
        // first report on counts.
        delegate = std::make_shared<RecordingContentDelegate>();
        make(c.autoplay);
        tech->report(TechState::loading(quality("q")));
        EXPECT_TRUE(layer->isHidden()) << c.name;
        tech->report(TechState::ready(c.duration));
        // Ready has been reported by the engine, yet until the start seek ends the delegate hears
        // nothing and the layer stays hidden.
        if (c.seek) {
            EXPECT_EQ(tech->calls, Log{*c.seek}) << c.name;
            EXPECT_TRUE(layer->isHidden()) << c.name;
            EXPECT_TRUE(delegate->log.empty()) << c.name;
            // Written straight into the engine instead of being reported, so the player first
            // meets this state when the seek completes.
            if (c.engineAfterSeek) tech->currentState = *c.engineAfterSeek;
            tech->finishSeek(false);
        }
        EXPECT_TRUE(tech->pendingSeeks.empty()) << c.name;
        EXPECT_EQ(delegate->log, c.states) << c.name;
        EXPECT_EQ(tech->calls, c.calls) << c.name;
        EXPECT_FALSE(layer->isHidden()) << c.name;
    }
}

TEST_F(ContentPlayerStateTests, OnlyReadyCarriesTheEnginesValuesAsReadWhenItIsReported) {
    using Snapshots = std::vector<std::optional<PlaybackSnapshot>>;
    make(ContentPlayer::Autoplay{30, false});
    tech->engineDuration = 100;
    tech->engineVolume = 0.25f;
    tech->report(TechState::ready(100.0));
    // Seeking is passed on at once while ready is still held back, so it comes first in the log.
    tech->report(TechState::seeking(30));
    tech->engineTime = 30;
    tech->finishSeek();
    tech->report(TechState::playing());
    tech->engineTime = 31;
    // The record still says 30, so this ready starts another seek and waits for it. Time is 31 and
    // volume 0.25 now, but 30 and 0.75 when the seek ends; the snapshot must hold the later pair.
    tech->report(TechState::ready(100.0));
    tech->engineTime = 30;
    tech->engineVolume = 0.75f;
    tech->finishSeek();
    EXPECT_EQ(delegate->log, (Log{PlayerState::seeking(30).description(), "ready(position: 30.0, duration: 100.0)",
                                  "playing", "ready(position: 30.0, duration: 100.0)"}));
    // Snapshots run in step with the log: the two ready entries carry one, seeking and playing
    // carry none.
    EXPECT_EQ(delegate->snapshots, (Snapshots{std::nullopt, PlaybackSnapshot{100, 30, 0.25f}, std::nullopt,
                                              PlaybackSnapshot{100, 30, 0.75f}}))
        << "read when the start seek completes, not when the engine said ready";
}

TEST_F(ContentPlayerStateTests, LoadingOnlyHidesTheLayer) {
    make(ContentPlayer::Autoplay{0, false});
    playFrom(60);
    tech->report(TechState::loading(quality("q")));
    EXPECT_TRUE(layer->isHidden());
    EXPECT_TRUE(delegate->log.empty());
    // Loading has no counterpart among the player's states, so the last state stays and the
    // delegate is not told.
    EXPECT_TRUE(player->state().is<PlayerState::Playing>());
}

TEST_F(ContentPlayerStateTests, EveryAssignmentReachesTheDelegateWithoutComparison) {
    make(std::nullopt);
    tech->report(TechState::buffering());
    // The same state again must reach the delegate a second time, so a delegate has to cope with
    // repeats.
    tech->report(TechState::buffering());
    tech->report(TechState::error(TechError::loopDuration()));
    EXPECT_EQ(delegate->log, (Log{"buffering", "buffering", "error(" + PlayerError::loop().description() + ")"}));
}

TEST_F(ContentPlayerStateTests, AnInterruptionPausesAndOnlyTheNextPausedReportIsByTheUI) {
    make(ContentPlayer::Autoplay{0, false});
    playFrom(60);
    // The player was playing, so it pauses the engine at once and marks the next paused report as
    // its own doing.
    post(AudioSessionInterruption::notification, {{"type", AudioSessionInterruption::typeBegan}});
    EXPECT_EQ(tech->calls, Log{"pause"});
    tech->report(TechState::paused());
    // The first report used up the mark, so this one counts as an ordinary pause.
    tech->report(TechState::paused());
    EXPECT_EQ(delegate->log, (Log{"paused(byUI: true)", "paused(byUI: false)"}));
}

TEST_F(ContentPlayerStateTests, AnyMappedStateEndsThePauseByTheObserver) {
    make(ContentPlayer::Autoplay{0, false});
    playFrom(60);
    post(AudioSessionInterruption::notification, {{"type", AudioSessionInterruption::typeBegan}});
    // Buffering uses up the mark too, although it is no pause itself.
    tech->report(TechState::buffering());
    tech->report(TechState::paused());
    EXPECT_EQ(delegate->log, (Log{"buffering", "paused(byUI: false)"}));
}

TEST_F(ContentPlayerStateTests, AnInterruptionEndingResumesOnlyWhenItMayAndOnlyOnce) {
    struct Case {
        const char* name;
        UserInfo ended;
        Log calls;
    };
    // Missing options count as permission to resume. Otherwise the lowest bit decides: it is set
    // in 1 and 3 but not in 0. A type of 7, or one that is not a number, is ignored.
    const Case cases[] = {
        {"no options", {{"type", AudioSessionInterruption::typeEnded}}, {"play"}},
        {"should resume", {{"type", AudioSessionInterruption::typeEnded}, {"options", std::uint64_t{1}}}, {"play"}},
        {"other bits with should resume", {{"type", std::uint64_t{0}}, {"options", std::uint64_t{3}}}, {"play"}},
        {"no resume", {{"type", AudioSessionInterruption::typeEnded}, {"options", std::uint64_t{0}}}, {}},
        {"unknown type", {{"type", std::uint64_t{7}}}, {}},
        {"type not an integer", {{"type", std::string("ended")}}, {}},
    };
    for (const auto& c : cases) {
        tech = std::make_shared<ScriptedTech>();
        make(ContentPlayer::Autoplay{0, false});
        playFrom(60);
        post(AudioSessionInterruption::notification, {{"type", AudioSessionInterruption::typeBegan}});
        // Turns the interruption into a pause by the observer, the state that the end of the
        // interruption may resume from.
        tech->report(TechState::paused());
        tech->calls.clear();
        post(AudioSessionInterruption::notification, c.ended);
        EXPECT_EQ(tech->calls, c.calls) << c.name;
        // Once playing is reported the pause is over, so the same notification must add no second
        // play to the list.
        if (!c.calls.empty()) {
            tech->report(TechState::playing());
            post(AudioSessionInterruption::notification, c.ended);
            EXPECT_EQ(tech->calls, c.calls) << c.name << ": a second end does nothing";
        }
    }
}

TEST_F(ContentPlayerStateTests, AnInterruptionWhileNotPlayingIsIgnored) {
    make(ContentPlayer::Autoplay{0, false});
    // With position 0 and no autostart the player is ready but not playing. The interruption then
    // sends no pause and leaves no mark, so the later paused report reads as an ordinary one.
    tech->report(TechState::ready(60.0));
    post(AudioSessionInterruption::notification, {{"type", AudioSessionInterruption::typeBegan}});
    tech->report(TechState::paused());
    EXPECT_TRUE(tech->calls.empty());
    EXPECT_EQ(delegate->log.back(), "paused(byUI: false)");
}

TEST_F(ContentPlayerStateTests, LeavingTheForegroundPausesOnlyOnceThePictureInPictureControllerExists) {
    make(ContentPlayer::Autoplay{0, false});
    playFrom(60);
    post(ApplicationNotification::willResignActive);
    EXPECT_TRUE(tech->calls.empty());

    // Called for its effect, not its result: from here on the player reacts to leaving the
    // foreground.
    player->pipController();
    tech->pip->_isActive.send(true);
    post(ApplicationNotification::willResignActive);
    EXPECT_TRUE(tech->calls.empty()) << "picture in picture keeps playing";

    tech->pip->_isActive.send(false);
    post(ApplicationNotification::willResignActive);
    EXPECT_EQ(tech->calls, Log{"pause"});
    tech->report(TechState::paused());
    // The last paused report followed the player's own pause, so coming back resumes it. The
    // engine logs this play with its reason, apart from a plain "play".
    post(ApplicationNotification::didBecomeActive);
    EXPECT_EQ(tech->calls, (Log{"pause", "play didBecomeActive"}));
}

TEST_F(ContentPlayerStateTests, ComingBackResumesOnlyAPauseByTheUI) {
    make(ContentPlayer::Autoplay{0, false});
    playFrom(60);
    // No interruption or loss of the foreground came before this pause, so it does not count as
    // one by the UI.
    tech->report(TechState::paused());
    post(ApplicationNotification::didBecomeActive);
    EXPECT_TRUE(tech->calls.empty());
}

TEST_F(ContentPlayerStateTests, TimeVolumeAndQualitiesPassUpAndUnknownQualitiesAreDropped) {
    make(std::nullopt);
    tech->reportQualities({quality("a"), quality("b")});
    tech->delegate()->didChangeTime(5);
    tech->delegate()->didChangeVolume(0.5f);
    tech->delegate()->didChangeQuality(quality("b"));
    // "zzz" is not in the reported list and is dropped. The playback type below leaves no entry in
    // the log either.
    tech->delegate()->didChangeQuality(quality("zzz"));
    tech->delegate()->didChangePlaybackType(TechPlayableType::live);
    EXPECT_EQ(delegate->log, (Log{"qualities a,b", "time 5", "volume 0.5", "quality b"}));
    ASSERT_EQ(player->qualities().size(), 2u);
    EXPECT_EQ(player->qualities()[1].quality, tech->offered[1]);
}

TEST_F(ContentPlayerStateTests, TheBufferIsRepublishedWithoutRepeats) {
    make(std::nullopt);
    std::vector<double> seen;
    auto handle = player->cache().sink([&](double v) { seen.push_back(v); });
    tech->_cache.send(4);
    // Forces a repeat out of the engine's own publisher, so the player itself must filter it. The
    // 0 in the result is the current value, delivered on subscribing.
    tech->_cache.sendWithoutCompare(4);
    tech->_cache.send(9.5);
    EXPECT_EQ(seen, (std::vector<double>{0, 4, 9.5}));
}

TEST_F(ContentPlayerStateTests, AReleasedPlayerIgnoresLateCompletionsAndNotifications) {
    make(ContentPlayer::Autoplay{30, true});
    // Leaves the start seek to 30 pending while the player is released.
    tech->report(TechState::ready(100.0));
    std::weak_ptr<ContentPlayer> watch = player;
    player.reset();
    // Neither the pending seek nor the notification observers may keep the player alive.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(tech->delegate(), nullptr);
    // With autostart on, a live player would answer this with play, so a list that still holds
    // just the seek shows that the completion was ignored.
    tech->finishSeek();
    post(AudioSessionInterruption::notification, {{"type", AudioSessionInterruption::typeBegan}});
    EXPECT_EQ(tech->calls, Log{"seek 30"});
    EXPECT_TRUE(delegate->log.empty());
    EXPECT_EQ(center->observerCount(), 0u);
}

}  // namespace
}  // namespace zuvo::test
