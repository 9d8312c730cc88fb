/*
 * Runs the same state tests against three playback engines. The fixture installs a simulated media
 * backend, creates an engine and attaches a recording delegate. A test then issues engine commands
 * or forces the simulated player's status, drains the queue with `runUntilIdle`, and compares the
 * delegate's records with the engine's current state. Both are checked because the state changes
 * at once while its report waits in the queue. Expectations that depend on the engine come from
 * `expected` or from the `column` index.
 */
#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "Packages/Tech/ZuvoTech/Support/RecordingTechDelegate.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Support/HttpTestServer.h"
#include "Support/VirtualTimeTest.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// The state mechanism the three engines share, driven through each engine's commands and the
// simulated player: one table of cases, with the points where the engines differ spelled out.

namespace zuvo::test {
namespace {

using media::TimeControlStatus;
using media::WaitingReason;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Where the engines' mechanisms differ, as the cases below expect it.
struct Expected {
    /// Each queued job reports the state it was given (otherwise the one current when it runs).
    bool reportsGivenState;
    /// The queued job keeps the engine, so a change made just before a release is still reported.
    bool keepsTheEngine;
    /// The engine completes at the item's end (the looping engine never does).
    bool completes;
};

/// The engine's column in a table of cases: HLS, MP4, looping MP4.
template <class Engine>
constexpr int column = std::is_same_v<Engine, ZuvoHlsTech> ? 0 : std::is_same_v<Engine, ZuvoMP4Tech> ? 1 : 2;

// Declared without a body, so an engine type lacking its own specialisation fails to build instead
// of borrowing another's expectations. `column`, by contrast, gives 2 to any type it does not
// know.
template <class Engine>
Expected expected();
// A pause and a stop in one turn are reported as "paused", "idle", since each job carries its own
// state.
template <>
Expected expected<ZuvoHlsTech>() { return {true, false, true}; }
template <>
Expected expected<ZuvoMP4Tech>() { return {false, false, true}; }
// The queued job is the engine's last owner after a release, and the end-of-item case is left out
// of its error table.
template <>
Expected expected<ZuvoMP4LoopTech>() { return {false, true, false}; }

/// The media the simulated backend plays: the file of a file engine, the one variant of the
/// HLS engine's master.
constexpr const char* mediaUrl = "http://127.0.0.1/media/stream";

template <class Engine>
class EngineStateMachineTest : public VirtualTimeTest {
protected:
    // The backend is installed before the first engine, because `player()` looks the engine's
    // player up in it.
    void SetUp() override {
        VirtualTimeTest::SetUp();
        sim = media::SimulatedBackend::install();
        renewEngine();
    }
    // The engine is released first and the queue drained next, since a queued report may still own
    // the engine. The backend is uninstalled only after that.
    void TearDown() override {
        engine.reset();
        runUntilIdle();
        VirtualTimeTest::TearDown();
        media::MediaBackend::install(nullptr);
    }

    // The delegate is shared by successive engines, so records of the previous one stay until
    // `loadReady` clears them.
    void renewEngine() {
        engine = Engine::create();
        engine->setDelegate(delegate);
    }
    /// Loads a playable stream of `seconds` and makes its item ready; forgets what the delegate
    /// heard so far.
    void loadReady(double seconds) {
        // Scripted before the load, so the description is there when the engine opens the address.
        sim->script(mediaUrl, media::SimulatedBackend::playableDescription(seconds));
        load();
        runUntilIdle();
        // Readiness is a step of its own: the drain above lets the load give the player its item,
        // and only then can that item be made ready.
        player().makeItemReady(seconds);
        runUntilIdle();
        ASSERT_TRUE(engine->state().template is<TechState::Ready>()) << engine->state().description();
        delegate->lines.clear();
        delegate->states.clear();
    }
    // Looked up afresh on each call, because `renewEngine` replaces the engine and its player with
    // it.
    media::SimulatedPlayer& player() { return *sim->backendOf(*engine->player()); }
    // Drains before returning, so callers see the error both in the engine's state and in the
    // reports.
    void failTheItem() {
        player().failItem(media::MediaError::make(media::MediaError::Code::decode, "broken"));
        runUntilIdle();
    }

    std::shared_ptr<media::SimulatedBackend> sim;
    std::shared_ptr<RecordingTechDelegate> delegate = std::make_shared<RecordingTechDelegate>();
    std::shared_ptr<Engine> engine;

private:
    void load() {
        if constexpr (std::is_same_v<Engine, ZuvoHlsTech>) {
            // A master of one variant without renditions: the engine plays the variant itself.
            if (!server) server = std::make_unique<HttpTestServer>();
            server->answer("/master.m3u8", HttpTestServer::Answer::ok("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=400000\n" +
                                                                      std::string(mediaUrl) + "\n"));
            // The master arrives over HTTP, so the loop runs until the callback fires; draining
            // what is already queued might end too early.
            bool done = false;
            engine->load(*Url::fromString(server->url("/master.m3u8")), true, {10000, 10000}, std::nullopt,
                         [&](auto, auto) { done = true; });
            ASSERT_TRUE(loop->runUntil([&] { return done; }, 30)) << "the master never came";
        } else {
            engine->load(*Url::fromString(mediaUrl));
        }
    }

    // Created by the first HLS load and kept across `renewEngine`, so later cases of a table reuse
    // it.
    std::unique_ptr<HttpTestServer> server;
};

using Engines = ::testing::Types<ZuvoHlsTech, ZuvoMP4Tech, ZuvoMP4LoopTech>;
TYPED_TEST_SUITE(EngineStateMachineTest, Engines);

TYPED_TEST(EngineStateMachineTest, AChangeIsReportedOnALaterTurnAndAnEqualOneNotAtAll) {
    this->loadReady(30);
    this->engine->pause();
    EXPECT_TRUE(this->engine->state().template is<TechState::Paused>()) << "the state itself changes at once";
    EXPECT_THAT(this->delegate->states, IsEmpty()) << "nothing is reported before the main queue runs";
    this->runUntilIdle();
    // The first report was already delivered, so a second "paused" would show up as an extra
    // entry.
    this->engine->pause();
    this->runUntilIdle();
    EXPECT_THAT(this->delegate->stateTexts(), ElementsAre("paused"));
}

// No drain separates the two commands, so two jobs are queued. Jobs reading the current state both
// run after the stop and both say "idle".
TYPED_TEST(EngineStateMachineTest, TwoQuickChangesReportTheStatesGivenOrTheLastOneTwice) {
    this->loadReady(30);
    this->engine->pause();
    this->engine->stop();
    this->runUntilIdle();
    const auto twice = std::vector<std::string>{"idle", "idle"};
    const auto given = std::vector<std::string>{"paused", "idle"};
    EXPECT_EQ(this->delegate->stateTexts(), expected<TypeParam>().reportsGivenState ? given : twice);

    // Only the last report is compared here, so the case does not depend on what each engine
    // reports in between.
    this->renewEngine();
    this->loadReady(30);
    this->engine->play();
    this->engine->pause();
    this->runUntilIdle();
    ASSERT_FALSE(this->delegate->states.empty());
    EXPECT_EQ(this->delegate->stateTexts().back(), "paused");
    EXPECT_EQ(this->player().rate(), 0) << "a play overtaken by a pause never starts the player";
}

TYPED_TEST(EngineStateMachineTest, AnErrorIsKeptAgainstPlayingAndCompletedButNotAgainstOtherStates) {
    struct Case {
        const char* name;
        std::function<void()> command;
        const char* after;
    };
    // The lambdas capture the fixture, not an engine, so each acts on the engine the loop has just
    // renewed.
    std::vector<Case> cases = {
        {"play", [this] { this->engine->play(); }, "error(TechError.assetStatus)"},
        {"pause", [this] { this->engine->pause(); }, "paused"},
        {"stop", [this] { this->engine->stop(); }, "idle"},
    };
    if (expected<TypeParam>().completes) {
        cases.push_back({"the player pausing at the end", [this] {
                             // Position 30 is the loaded duration, so the forced change from
                             // playing to paused looks like reaching the end, and the error must
                             // still win over completion.
                             this->player().setPosition(30);
                             this->player().forceTimeControlStatus(TimeControlStatus::playing);
                             this->player().forceTimeControlStatus(TimeControlStatus::paused);
                         }, "error(TechError.assetStatus)"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->renewEngine();
        this->loadReady(30);
        this->failTheItem();
        ASSERT_TRUE(this->engine->state().isError());
        c.command();
        this->runUntilIdle();
        EXPECT_EQ(this->engine->state().description(), c.after);
    }
}

TYPED_TEST(EngineStateMachineTest, AFailedItemEndsInAnAssetStatusErrorThatPlayCannotLeave) {
    this->loadReady(10);
    this->engine->play();
    this->runUntilIdle();
    this->failTheItem();
    EXPECT_EQ(this->delegate->stateTexts().back(), "error(TechError.assetStatus)");
    // The error state carries the media error's own text, given in `failTheItem`.
    EXPECT_EQ(this->engine->state().template get<TechState::Error>()->error.localizedDescription(), "broken");
    this->engine->play();
    this->runUntilIdle();
    EXPECT_TRUE(this->engine->state().isError());
}

TYPED_TEST(EngineStateMachineTest, AReleasedEngineDropsItsQueuedReportUnlessTheJobKeepsIt) {
    this->loadReady(30);
    this->engine->pause();
    std::weak_ptr<TypeParam> weak = this->engine;
    // Drops the fixture's reference while the report is still queued. The weak pointer then shows
    // whether the job holds another one.
    this->engine.reset();
    EXPECT_EQ(weak.expired(), !expected<TypeParam>().keepsTheEngine);
    this->runUntilIdle();
    // Once the job has run, nothing may own the engine any longer, whichever engine it is.
    EXPECT_TRUE(weak.expired());
    const auto reported = expected<TypeParam>().keepsTheEngine ? std::vector<std::string>{"paused"}
                                                               : std::vector<std::string>{};
    EXPECT_EQ(this->delegate->stateTexts(), reported);
}

TYPED_TEST(EngineStateMachineTest, ThePlayersTimeControlStatusBecomesStates) {
    struct Case {
        const char* name;
        /// From `playing`; otherwise from `ready`.
        bool playing;
        TimeControlStatus status;
        std::optional<WaitingReason> reason;
        /// The state reported, per engine; null: none. Once the status is the player's own again,
        /// a state reported here gives way to `playing`.
        std::array<const char*, 3> state;
    };
    // Waiting without an item is where the engines part: only the third column, the looping
    // engine, reports "buffering". A pause short of the end is reported by none.
    const Case cases[] = {
        {"playing", false, TimeControlStatus::playing, std::nullopt, {"playing", "playing", "playing"}},
        {"waiting to minimise stalls", true, TimeControlStatus::waitingToPlayAtSpecifiedRate,
         WaitingReason::toMinimizeStalls, {"buffering", "buffering", "buffering"}},
        {"evaluating the buffering rate", true, TimeControlStatus::waitingToPlayAtSpecifiedRate,
         WaitingReason::whileEvaluatingBufferingRate, {"buffering", "buffering", "buffering"}},
        {"waiting without an item", true, TimeControlStatus::waitingToPlayAtSpecifiedRate,
         WaitingReason::withNoItemToPlay, {nullptr, nullptr, "buffering"}},
        {"paused before the end", true, TimeControlStatus::paused, std::nullopt, {nullptr, nullptr, nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->renewEngine();
        this->loadReady(30);
        if (c.playing) {
            this->engine->play();
            this->runUntilIdle();
            // The player must really be running before a status is forced on it, as its own status
            // is what returns later.
            ASSERT_EQ(this->player().rate(), 1);
            this->delegate->states.clear();
        }
        this->player().forceTimeControlStatus(c.status, c.reason);
        this->runUntilIdle();
        const char* state = c.state[column<TypeParam>];
        if (state) {
            EXPECT_THAT(this->delegate->stateTexts(), ElementsAre(state));
        } else {
            EXPECT_THAT(this->delegate->states, IsEmpty());
        }
        // Cases from `ready` never called play, and cases without a report have no state to give
        // way.
        if (!c.playing || !state) continue;
        // The rate is still 1 underneath, so lifting the forced status makes the engine go from
        // "buffering" back to "playing".
        this->player().clearForcedTimeControlStatus();
        this->runUntilIdle();
        EXPECT_EQ(this->delegate->stateTexts().back(), "playing");
    }
}

}  // namespace
}  // namespace zuvo::test
