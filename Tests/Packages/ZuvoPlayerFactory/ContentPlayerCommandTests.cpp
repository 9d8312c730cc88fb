/*
 * Checks what a content player does with the commands it is given, with a scripted engine
 * underneath. A test sets the scene through `tech->report`, issues a command, then compares
 * `tech->calls` with what the engine was told and `delegate->log` with what the delegate heard.
 * Engine seeks stay pending until `finishSeek`, so the player can be examined before and after a
 * seek ends. The table tests build a new engine and player for each case.
 */
#include "ContentPlayerTestSupport.h"

namespace zuvo::test {
namespace {

class ContentPlayerCommandTests : public ContentPlayerTest {};

TEST_F(ContentPlayerCommandTests, PlayActsByState) {
    struct Case {
        const char* name;
        std::vector<TechState> reports;
        Log calls;
        Log delegateLog;
    };
    // Where the engine can go on, play is passed to it, and while playing nothing is sent. A
    // completed player rewinds first; its play is not listed because the seek is never finished
    // here. In idle, buffering, error and before the first report, the engine is left alone and
    // the delegate is asked to switch content.
    const Case cases[] = {
        {"ready", {TechState::ready(60.0)}, {"play"}, {}},
        {"paused", {TechState::paused()}, {"play"}, {}},
        {"seeking", {TechState::seeking(3)}, {"play"}, {}},
        {"playing", {TechState::playing()}, {}, {}},
        {"completed", {TechState::completed()}, {"seek 0"}, {}},
        {"idle", {TechState::idle()}, {}, {"switch"}},
        {"buffering", {TechState::buffering()}, {}, {"switch"}},
        {"error", {TechState::error(TechError::playlistEmpty())}, {}, {"switch"}},
        {"uninitialized", {}, {}, {"switch"}},
    };
    for (const auto& c : cases) {
        tech = std::make_shared<ScriptedTech>();
        make(std::nullopt);
        for (const auto& state : c.reports) tech->report(state);
        // Drops what the reports themselves caused, so the logs hold the effects of `play` and
        // nothing else.
        clear();
        player->play();
        EXPECT_EQ(tech->calls, c.calls) << c.name;
        EXPECT_EQ(delegate->log, c.delegateLog) << c.name;
    }
}

TEST_F(ContentPlayerCommandTests, PlayWhenCompletedPlaysOnceTheSeekToTheStartEnds) {
    make(std::nullopt);
    tech->report(TechState::completed());
    player->play();
    EXPECT_EQ(tech->calls, Log{"seek 0"});
    // Play follows even though the engine says the seek did not finish, so a failed rewind does
    // not leave the player standing at the end.
    tech->finishSeek(false);
    EXPECT_EQ(tech->calls, (Log{"seek 0", "play"}));
}

TEST_F(ContentPlayerCommandTests, SeekBeforeLoadingBecomesTheStartPosition) {
    struct Case {
        const char* name;
        std::optional<ContentPlayer::Autoplay> autoplay;
        std::vector<TechState> before;
        Log callsAfterStart;
    };
    const Case cases[] = {
        {"no record: no autostart", std::nullopt, {TechState::idle()}, {}},
        {"autostart kept", ContentPlayer::Autoplay{0, true}, {}, {"play"}},
        {"idle without autostart", ContentPlayer::Autoplay{5, false}, {TechState::idle()}, {}},
    };
    for (const auto& c : cases) {
        tech = std::make_shared<ScriptedTech>();
        make(c.autoplay);
        for (const auto& state : c.before) tech->report(state);
        clear();
        std::optional<bool> result;
        // Before the engine is ready, a seek just rewrites the position in the autoplay record and
        // answers true at once. The autostart flag is kept: {5, false} becomes {12, false}.
        // Without a record one is made that does not autostart, as the first case shows.
        player->seek(12, [&](bool done) { result = done; });
        EXPECT_EQ(result, true) << c.name;
        EXPECT_TRUE(tech->calls.empty()) << c.name;
        EXPECT_EQ(player->autoplay()->position, 12) << c.name;

        // Now the stored 12 turns into a real engine seek. The delegate hears ready after that
        // seek has ended, with position 12, and play follows if the record asks for autostart.
        tech->report(TechState::ready(100.0));
        EXPECT_EQ(tech->calls, Log{"seek 12"}) << c.name;
        tech->calls.clear();
        tech->finishSeek();
        EXPECT_EQ(delegate->log, Log{"ready(position: 12.0, duration: 100.0)"}) << c.name;
        EXPECT_EQ(tech->calls, c.callsAfterStart) << c.name;
    }
}

TEST_F(ContentPlayerCommandTests, ASeekFromReadyOrCompletedRestoresPlayingOrPausedAfterward) {
    struct Case {
        const char* name;
        std::optional<ContentPlayer::Autoplay> autoplay;
        TechState from;
        bool engineSeeking;
        Log callsAfter;
    };
    // After a seek from ready, the autostart flag decides between play and pause; a completed
    // player without a record is paused. The last two rows expect no command: either the engine is
    // not seeking when the seek ends, or it was already playing. Position 0 and no duration keep
    // the ready reports from starting a seek of their own, so the one under test is the only one
    // pending.
    const Case cases[] = {
        {"ready, autostart", ContentPlayer::Autoplay{0, true}, TechState::ready(std::nullopt), true, {"play"}},
        {"ready, no autostart", ContentPlayer::Autoplay{0, false}, TechState::ready(std::nullopt), true, {"pause"}},
        {"completed, no record", std::nullopt, TechState::completed(), true, {"pause"}},
        {"ready, but no longer seeking", ContentPlayer::Autoplay{0, true}, TechState::ready(std::nullopt), false, {}},
        {"playing is left alone", ContentPlayer::Autoplay{0, true}, TechState::playing(), true, {}},
    };
    for (const auto& c : cases) {
        tech = std::make_shared<ScriptedTech>();
        make(c.autoplay);
        tech->report(c.from);
        clear();
        std::vector<bool> results;
        player->seek(20, [&](bool done) { results.push_back(done); });
        EXPECT_EQ(tech->calls, Log{"seek 20"}) << c.name;
        // Reported after the command because the player looks at the engine's state when the seek
        // ends. Without this report the engine still counts as ready and nothing is restored.
        if (c.engineSeeking) tech->report(TechState::seeking(20));
        tech->calls.clear();
        // The false result does not stop the player from restoring play or pause; it is handed to
        // the caller unchanged.
        tech->finishSeek(false);
        EXPECT_EQ(tech->calls, c.callsAfter) << c.name;
        EXPECT_EQ(results, std::vector<bool>{false}) << c.name << ": the engine's result is passed on";
    }
}

TEST_F(ContentPlayerCommandTests, AQualitySwitchOrAReloadOfTheEnginesOwnKeepsThePositionAndWhetherItPlayed) {
    struct Case {
        const char* name;
        /// The engine reloads the playing quality by itself instead of the viewer switching.
        bool byEngine;
        std::optional<TechState> then;
        bool autostart;
        Log calls;
    };
    const Case cases[] = {
        {"a switch while playing", false, std::nullopt, true, {"play"}},
        {"a switch while paused", false, TechState::paused(), false, {}},
        {"the engine's reload while playing", true, std::nullopt, true, {"play"}},
        {"the engine's reload while buffering", true, TechState::buffering(), true, {"play"}},
        {"the engine's reload while paused", true, TechState::paused(), false, {}},
    };
    for (const auto& c : cases) {
        tech = std::make_shared<ScriptedTech>();
        // Autostart begins as false, so a true expected later must come from what the player was
        // doing at the switch and not from the old record.
        make(ContentPlayer::Autoplay{0, false});
        tech->reportQualities({quality("low"), quality("high")});
        tech->selected = tech->offered[0];
        playFrom(100);
        if (c.then) tech->report(*c.then);
        clear();
        // This is the position to be kept. The player reads it when the switch or reload begins
        // and stores it in the autoplay record.
        tech->engineTime = 42;

        if (c.byEngine) {
            // Records position and autostart as a switch does, but selects nothing, because the
            // engine is already reloading by itself.
            player->willReloadQuality();
            EXPECT_TRUE(tech->calls.empty()) << c.name;
        } else {
            player->setCurrentQuality(ContentQuality(quality("high")));
            EXPECT_EQ(tech->calls, Log{"select high"}) << c.name;
        }
        EXPECT_EQ(player->autoplay(), (ContentPlayer::Autoplay{42, c.autostart})) << c.name;
        tech->calls.clear();
        // From here the change runs like a first start: loading hides the layer, ready starts a
        // seek to 42, and the end of that seek reports ready, shows the layer and plays if the
        // player was playing or buffering before.
        tech->report(TechState::loading(tech->offered[c.byEngine ? 0 : 1]));
        EXPECT_TRUE(layer->isHidden()) << c.name;
        tech->report(TechState::ready(100.0));
        EXPECT_EQ(tech->calls, Log{"seek 42"}) << c.name;
        tech->calls.clear();
        tech->finishSeek();
        EXPECT_EQ(delegate->log, Log{"ready(position: 42.0, duration: 100.0)"}) << c.name;
        EXPECT_EQ(tech->calls, c.calls) << c.name;
        EXPECT_FALSE(layer->isHidden()) << c.name;
        EXPECT_EQ(player->currentQuality()->id(), c.byEngine ? "low" : "high") << c.name;
    }
}

TEST_F(ContentPlayerCommandTests, AQualityOutsideTheListOrAbsentIsIgnored) {
    make(ContentPlayer::Autoplay{3, true});
    tech->reportQualities({quality("low")});
    player->setCurrentQuality(std::nullopt);
    // "unknown" is not among the offered qualities, so nothing is selected. The record must still
    // read {3, true}; a real switch would have replaced it with the engine's time.
    player->setCurrentQuality(ContentQuality(quality("unknown")));
    EXPECT_TRUE(tech->calls.empty());
    EXPECT_EQ(player->autoplay(), (ContentPlayer::Autoplay{3, true}));
    EXPECT_FALSE(player->currentQuality().has_value()) << "the engine selected nothing";
    // The engine's selection counts only if it is in the offered list, so this one reads as no
    // quality at all.
    tech->selected = quality("not offered");
    EXPECT_FALSE(player->currentQuality().has_value());
}

TEST_F(ContentPlayerCommandTests, RatesMapByPositionAndACustomEngineRateReadsAsNormal) {
    make(std::nullopt);
    const std::pair<PlayerPlaybackRate, TechPlaybackRate> pairs[] = {
        {PlayerPlaybackRate::speed0x25, TechPlaybackRate::rate0x25}, {PlayerPlaybackRate::speed0x5, TechPlaybackRate::rate0x50},
        {PlayerPlaybackRate::speed0x75, TechPlaybackRate::rate0x75}, {PlayerPlaybackRate::normal, TechPlaybackRate::normal},
        {PlayerPlaybackRate::speed1x25, TechPlaybackRate::rate1x25}, {PlayerPlaybackRate::speed1x5, TechPlaybackRate::rate1x50},
        {PlayerPlaybackRate::speed1x75, TechPlaybackRate::rate1x75}, {PlayerPlaybackRate::speed2x, TechPlaybackRate::rate2x},
    };
    // Each rate is set and read back, which covers both directions of the mapping.
    for (const auto& [playerRate, techRate] : pairs) {
        player->setPlaybackRate(playerRate);
        EXPECT_TRUE(tech->rate == techRate) << playerRate.rawValue();
        EXPECT_EQ(player->playbackRate(), playerRate) << playerRate.rawValue();
    }
    // Set on the engine directly, since the table has no player rate for 3.0. Reading it must fall
    // back to normal.
    tech->rate = TechPlaybackRate::custom(3.0f);
    EXPECT_EQ(player->playbackRate(), PlayerPlaybackRate::normal);
}

TEST_F(ContentPlayerCommandTests, PlainCommandsAndReadThroughsGoToTheEngine) {
    // The engine has reported no state yet, so these commands must go through whatever the state,
    // unlike `play`.
    make(std::nullopt);
    tech->engineTime = 7;
    tech->engineDuration = 70;
    player->pause();
    player->stop();
    player->end();
    player->setVolume(0.25f);
    EXPECT_EQ(tech->calls, (Log{"pause", "stop", "end", "volume 0.25"}));
    EXPECT_EQ(player->time(), 7);
    EXPECT_EQ(player->duration(), 70);
    EXPECT_EQ(player->volume(), 0.25f);
    // Two calls must return the same controller, not a new one each time.
    EXPECT_EQ(player->pipController(), player->pipController());
    EXPECT_TRUE(player->pipController()->isPossible().value());
}

}  // namespace
}  // namespace zuvo::test
