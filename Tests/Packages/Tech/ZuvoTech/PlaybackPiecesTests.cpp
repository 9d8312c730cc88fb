/*
 * Exercises the helpers around a playing item on a simulated backend: audio session changes, the
 * system volume, the observers of an item and its player, and the buffered end. Much of it is
 * about timing, that is, whether an effect happens inside the call or on a later turn of the main
 * queue. Expectations placed before runUntilIdle or advance therefore describe the synchronous
 * part. The observer tests pass setupItemObservers a cancellable set and a token, which carry the
 * subscriptions and the time observer from one setup to the next.
 */
#include "Packages/Tech/ZuvoTech/Playback/TechAudioSession.h"
#include "Packages/Tech/ZuvoTech/Playback/TechItemObservers.h"
#include "Packages/Tech/ZuvoTech/Playback/TechSystemVolume.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Support/VirtualTimeTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace zuvo {
namespace {

using media::PlayerItemStatus;
using media::SimulatedBackend;
using media::Time;
using media::TimeControlStatus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PlaybackPiecesTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        sim = SimulatedBackend::install();
    }
    // The backend stays installed while the base fixture is torn down and is removed after it.
    void TearDown() override {
        VirtualTimeTest::TearDown();
        media::MediaBackend::install(nullptr);
    }

    // The item starts without a player; a test that needs it observed or made ready first makes it
    // the player's current item.
    std::shared_ptr<media::PlayerItem> newItem() {
        return media::PlayerItem::create(*Url::fromString("http://127.0.0.1/v.m3u8"));
    }

    std::shared_ptr<SimulatedBackend> sim;
};

TEST_F(PlaybackPiecesTests, ActivationSetsActiveThenPlaybackEvenWhenTheFirstStepIsRefused) {
    auto session = sim->simulatedAudioSession();
    // The error is set before activation so that the first step fails. The category must still be
    // set afterwards, so a refused activation does not cut the sequence short.
    session->setActivationError(media::MediaError::make(media::MediaError::Code::platform, "busy"));
    activateSession(*session);
    EXPECT_THAT(session->calls(), ElementsAre("setActive(true)", "setCategory(playback)"));
    EXPECT_EQ(session->category(), media::AudioSession::Category::playback);
}

TEST_F(PlaybackPiecesTests, DeactivationWaitsForTheMainQueueAndNotifiesOthers) {
    auto session = sim->simulatedAudioSession();
    deactivateSessionLater(session);
    // Nothing may reach the session inside the call itself; the deactivation is queued and shows
    // up once the queue has run.
    EXPECT_THAT(session->calls(), IsEmpty());
    runUntilIdle();
    EXPECT_THAT(session->calls(), ElementsAre("setActive(false,notifyOthersOnDeactivation)"));
}

TEST_F(PlaybackPiecesTests, TheSystemVolumeIsSetOnTheMainQueueAndComesBackThroughTheSession) {
    auto volume = TechSystemVolume::create();
    auto slider = volume->volumeSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(volume->volumeSlider(), slider) << "made once, then kept";
    EXPECT_FALSE(slider->isContinuous());
    std::vector<float> outputs;
    // The sink receives the current level, 1.0, on subscribing. The later 0.3 comes through the
    // session's own output, which shows that the slider change really reached it.
    auto s = sim->audioSession()->outputVolume().sink([&](float v) { outputs.push_back(v); });
    int completions = 0;
    volume->changeSystemVolume(0.3f, [&] { ++completions; });
    EXPECT_THAT(outputs, ElementsAre(1.0f)) << "nothing before the main queue runs";
    runUntilIdle();
    EXPECT_THAT(outputs, ElementsAre(1.0f, 0.3f));
    EXPECT_EQ(completions, 1);
}

TEST_F(PlaybackPiecesTests, AReleasedSystemVolumeLeavesTheLevelButStillCompletes) {
    auto volume = TechSystemVolume::create();
    int completions = 0;
    volume->changeSystemVolume(0.2f, [&] { ++completions; });
    // Releasing the object before the queue runs drops the volume change but not the callback. A
    // caller waiting for completion is therefore still answered, once, while the level stays at
    // 1.0.
    volume.reset();
    runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(sim->audioSession()->outputVolume().value(), 1.0f);
}

TEST_F(PlaybackPiecesTests, ObserversSubscribeInOrderWithCurrentValuesAndTheStatusOneTurnLater) {
    auto player = media::Player::create();
    auto item = newItem();
    player->replaceCurrentItem(item);
    std::vector<std::string> seen;
    TechItemObservers o;
    o.loadedTimeRanges = [&] { seen.push_back("ranges"); };
    o.likelyToKeepUp = [&](bool likely) { seen.push_back(likely ? "likely" : "unlikely"); };
    // The pair callback fires when either of its two values changes, so one step of the backend
    // can produce several calls. The log keeps just the status number.
    o.statusAndLikelyToKeepUp = [&](PlayerItemStatus s, bool) { seen.push_back("pair" + std::to_string(int(s))); };
    o.itemError = [&](const ErrorPtr& e) { seen.push_back(e ? "itemError" : "noItemError"); };
    o.playerError = [&](const ErrorPtr& e) { seen.push_back(e ? "playerError" : "noPlayerError"); };
    o.status = [&](PlayerItemStatus s) { seen.push_back("status" + std::to_string(int(s))); };
    o.outputVolume = [&](float) { seen.push_back("volume"); };
    o.timeControlStatus = [&](TimeControlStatus s) { seen.push_back("control" + std::to_string(int(s))); };
    CancellableSet cancellables;
    media::TimeObserverToken token;
    setupItemObservers(item, *player, *sim->audioSession(), o, cancellables, token);
    // These six arrive inside the setup call, in subscription order, with the values of an item
    // that is not ready yet. The status and time control callbacks are missing because they wait
    // for the queue.
    EXPECT_THAT(seen, ElementsAre("ranges", "unlikely", "pair0", "noItemError", "noPlayerError", "volume"));
    seen.clear();
    runUntilIdle();
    EXPECT_THAT(seen, ElementsAre("status0", "control0")) << "status and time control arrive a turn later";
    seen.clear();
    sim->backendOf(*player)->makeItemReady(10);
    runUntilIdle();
    // Becoming ready raises the likely flag first and the status second. The pair is thus seen
    // once with the old status 0 and once with 1, and the plain status, being queued, comes after
    // both.
    EXPECT_THAT(seen, ElementsAre("likely", "pair0", "pair1", "status1")) << "the pair follows each change";
}

TEST_F(PlaybackPiecesTests, ANewSetupEndsEarlierSubscriptionsAndReplacesTheTimeObserver) {
    auto player = media::Player::create();
    auto item = newItem();
    player->replaceCurrentItem(item);
    auto backend = sim->backendOf(*player);
    int oldTicks = 0, likely = 0;
    std::vector<double> newTicks;
    CancellableSet cancellables;
    media::TimeObserverToken token;
    TechItemObservers first;
    first.tick = [&](Time) { ++oldTicks; };
    first.likelyToKeepUp = [&](bool) { ++likely; };
    setupItemObservers(item, *player, *sim->audioSession(), first, cancellables, token);
    // Copied because the next setup overwrites token; without the copy there would be nothing to
    // compare the new observer with.
    auto firstToken = token;
    TechItemObservers second;
    second.tick = [&](Time t) { newTicks.push_back(t.seconds()); };
    // Passing the same set and token again is what ends the first setup: its subscriptions are
    // cancelled and its time observer is removed from the player before the new ones count.
    setupItemObservers(item, *player, *sim->audioSession(), second, cancellables, token);
    EXPECT_NE(token, firstToken);
    backend->makeItemReady(10);
    player->play();
    // Playing for 3.5 seconds passes the marks 1, 2 and 3, which with the tick at 0 makes four
    // ticks.
    advance(3.5);
    EXPECT_EQ(oldTicks, 0) << "the first time observer was removed";
    EXPECT_THAT(newTicks, ElementsAre(0.0, 1.0, 2.0, 3.0)) << "at the start, then every second";
    // The one call is the initial value delivered during the first setup. Had that subscription
    // survived, makeItemReady would have raised the count to 2.
    EXPECT_EQ(likely, 1) << "the first setup's subscription ended with the second";
}

TEST_F(PlaybackPiecesTests, TheTimeControlStatusCanArriveAsItChanges) {
    auto player = media::Player::create();
    auto item = newItem();
    player->replaceCurrentItem(item);
    std::vector<TimeControlStatus> statuses;
    TechItemObservers o;
    o.timeControlStatus = [&](TimeControlStatus s) { statuses.push_back(s); };
    // With this off, a change is delivered inside play() itself, so the expectation below needs no
    // runUntilIdle before it.
    o.timeControlStatusOnMainQueue = false;
    CancellableSet cancellables;
    media::TimeObserverToken token;
    setupItemObservers(item, *player, *sim->audioSession(), o, cancellables, token);
    sim->backendOf(*player)->makeItemReady(10);
    player->play();
    EXPECT_THAT(statuses, ElementsAre(TimeControlStatus::paused, TimeControlStatus::playing));
}

TEST_F(PlaybackPiecesTests, AQueuedTimeControlStatusNoLongerThePlayersIsDropped) {
    auto player = media::Player::create();
    auto item = newItem();
    player->replaceCurrentItem(item);
    sim->backendOf(*player)->makeItemReady(10);
    std::vector<TimeControlStatus> statuses;
    TechItemObservers o;
    o.timeControlStatus = [&](TimeControlStatus s) { statuses.push_back(s); };
    CancellableSet cancellables;
    media::TimeObserverToken token;
    setupItemObservers(item, *player, *sim->audioSession(), o, cancellables, token);
    player->play();
    player->pause();
    // Three deliveries are waiting here: paused from the setup, then playing, then paused. When a
    // turn comes, its value is compared with the player's present status, which is paused, so
    // playing is dropped. The two paused values both pass, as repeats are not filtered.
    runUntilIdle();
    EXPECT_THAT(statuses, ElementsAre(TimeControlStatus::paused, TimeControlStatus::paused))
        << "the playing in between was over before its turn";
    statuses.clear();
    // This time playing is still the player's status when its turn comes, so it is delivered.
    player->play();
    runUntilIdle();
    EXPECT_THAT(statuses, ElementsAre(TimeControlStatus::playing));
}

TEST_F(PlaybackPiecesTests, TheBufferedEndIsTheEndOfTheLastRange) {
    // A null item is allowed and counts as nothing buffered, the same answer as for an item
    // without ranges.
    EXPECT_EQ(bufferedEnd(nullptr), 0);
    auto player = media::Player::create();
    auto item = newItem();
    player->replaceCurrentItem(item);
    EXPECT_EQ(bufferedEnd(item.get()), 0) << "no ranges";
    auto backend = sim->backendOf(*player);
    // A range is a start and a length: the last one starts at 10 and lasts 2.5, so it ends at
    // 12.5. The gap between 4 and 10 does not matter to the result.
    backend->setLoadedTimeRanges({{Time::fromSeconds(0), Time::fromSeconds(4)},
                                  {Time::fromSeconds(10), Time::fromSeconds(2.5)}});
    EXPECT_DOUBLE_EQ(bufferedEnd(item.get()), 12.5);
}

}  // namespace
}  // namespace zuvo
