/*
 * Follows a load from the request to the running session, with a recording factory in place of a
 * real engine. Content given directly reaches the factory within the call, while a provider's load
 * waits for its answer, which is carried out on the main queue. The factory keeps a text line for
 * each call it gets, along with the engines and layers it made, so the tests compare logs of
 * states, factory calls and engine calls. A session is replaced only by a successful answer, and
 * its engine is stopped and its layer removed when that happens or when the player goes.
 */
#include "ZuvoPlayerTestSupport.h"
#include "Core/ZuvoLogger/CapturingDestination.h"
#include "Core/ZuvoLogger/Logger.h"

#include <thread>

namespace zuvo::test {
namespace {

class ZuvoPlayerLoadTests : public ZuvoPlayerTest {};

// Before the first load there is no engine to receive a command, so play, seek and select must
// leave the factory's log empty.
TEST_F(ZuvoPlayerLoadTests, AFreshPlayerPublishesItsInitialValuesAndIgnoresCommands) {
    EXPECT_EQ(states, Log{"uninitialized"});
    EXPECT_EQ(player->volume().value(), 0.0f);
    EXPECT_EQ(player->currentTime().value(), 0.0);
    EXPECT_EQ(player->duration().value(), 0.0);
    EXPECT_EQ(player->cache().value(), 0.0);
    EXPECT_TRUE(player->qualities().value().empty());
    EXPECT_EQ(player->content().value(), nullptr);
    EXPECT_EQ(player->currentQuality().value(), nullptr);
    EXPECT_EQ(player->pipController().value(), nullptr);
    EXPECT_EQ(player->locale(), PlayerLocale::eng);
    EXPECT_TRUE(player->layer()->sublayers().empty());
    player->play();
    player->seek(4);
    player->select(std::make_shared<ContentQuality>(quality("a")));
    EXPECT_TRUE(factory.calls.empty());
    EXPECT_FALSE(player->eventBus()->id().empty());
    // A second player is created only to compare ids: two players must not share an event bus id.
    EXPECT_NE(player->eventBus()->id(), ZuvoPlayer::create(ZuvoPlayerSettings(false), std::nullopt, factory.function())
                                            ->eventBus()->id());
}

TEST_F(ZuvoPlayerLoadTests, LoadingContentStartsItPausedAtTheStartWithTheDefaultTimeouts) {
    player->loadContent(ContentType::mp4(*Url::fromString("http://h/a.mp4"), true));
    // The log line reads playlist time-out, track time-out, start position and autostart. Passing
    // nothing but the content therefore means 5000 and 3000 ms, position 0, and no autostart.
    EXPECT_EQ(factory.calls, Log{"mp4 5000/3000 from 0 autostart false"});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1], "content(mp4(url: http://h/a.mp4, loop: true))");
    auto delivered = player->content().value();
    ASSERT_NE(delivered, nullptr);
    EXPECT_TRUE(delivered->statistics().empty());
    EXPECT_TRUE(delivered->subtitles().empty());
    ASSERT_EQ(factory.layers.size(), 1u);
    // The engine's video layer hangs directly under the player's own layer, which is how the
    // picture reaches the host.
    EXPECT_EQ(factory.layers[0]->superlayer(), player->layer().get());
}

TEST_F(ZuvoPlayerLoadTests, TheProvidersArgumentsReachTheFactory) {
    // Each argument differs from its default, so an argument dropped on the way to the factory
    // shows up in the log line.
    player->loadProvider(std::make_shared<CommonProvider>(content("http://h/m.m3u8")), PlayerTimeouts(700, 300), true,
                         12.5, PlayerPreferredQuality{{640, 360}, 800000});
    EXPECT_EQ(factory.calls, Log{"auto 700/300 from 12.5 autostart true quality 640x360@800000"});
}

TEST_F(ZuvoPlayerLoadTests, TwoProviderFailuresInARowPublishOneErrorAndASuccessInBetweenResetsThat) {
    auto provider = std::make_shared<ManualProvider>("p");
    auto failure = ProviderResult::failure(ProviderError::noPlayable());
    // Two loads are left waiting, and each answer below settles one of them.
    player->loadProvider(provider, PlayerTimeouts(1, 2), false, 0);
    player->loadProvider(provider, PlayerTimeouts(1, 2), false, 0);
    EXPECT_EQ(states, Log{"uninitialized"}) << "nothing changes before the provider answers";
    provider->answer(failure);
    provider->answer(failure);
    // The second failure adds no state, because an error directly after an error is not published
    // again.
    EXPECT_EQ(states, (Log{"uninitialized", "error(PlayerError.provider)"}));

    player->loadProvider(provider, PlayerTimeouts(1, 2), false, 0);
    provider->answer(ProviderResult::success(content("http://h/a.mp4")));
    player->loadProvider(provider, PlayerTimeouts(1, 2), false, 0);
    provider->answer(failure);
    // The four states are uninitialized, the first error, the content of the successful load, and
    // the new error. The content in between is what lets the same error be published a second
    // time.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[3], "error(PlayerError.provider)");
    player->pause();
    // The engine's log holds pause and no stop, so the failure after the success neither ended the
    // session nor cut it off from commands.
    EXPECT_EQ(factory.lastTech()->calls, Log{"pause"}) << "a failed load leaves the session in place";
    EXPECT_EQ(factory.layers.back()->superlayer(), player->layer().get());
}

TEST_F(ZuvoPlayerLoadTests, TheLastAnswerDecidesWhatPlays) {
    auto first = std::make_shared<ManualProvider>("first");
    auto second = std::make_shared<ManualProvider>("second");
    player->loadProvider(first, PlayerTimeouts(1, 2), true, 0);
    player->loadProvider(second, PlayerTimeouts(1, 2), true, 0);
    // The answers come in reverse order of the loads. The engine for second.mp4 is thus made first
    // and is techs[0], and the late answer for first.mp4 replaces it.
    second->answer(ProviderResult::success(content("http://h/second.mp4")));
    first->answer(ProviderResult::success(content("http://h/first.mp4")));
    ASSERT_EQ(factory.techs.size(), 2u);
    player->pause();
    EXPECT_EQ(factory.techs[0]->calls, Log{"stop"}) << "the first answer's session was replaced";
    EXPECT_EQ(factory.techs[1]->calls, Log{"pause"});
    EXPECT_EQ(player->content().value()->content().description(), "auto(url: http://h/first.mp4)");
}

TEST_F(ZuvoPlayerLoadTests, ASecondLoadEndsTheFirstEngineAndRemovesItsLayer) {
    auto first = playing("http://h/first.mp4");
    auto firstLayer = factory.layers.back();
    auto second = playing("http://h/second.mp4");
    // The stop is due as soon as the second load is carried out, with no turn of the main queue in
    // between.
    EXPECT_EQ(first->calls, Log{"stop"});
    EXPECT_EQ(firstLayer->superlayer(), nullptr);
    ASSERT_EQ(player->layer()->sublayers().size(), 1u);
    EXPECT_EQ(player->layer()->sublayers()[0], factory.layers.back());
    // A stopped engine may still have a report on its way; it must not turn the new session's
    // state into completed.
    first->report(TechState::completed());
    EXPECT_EQ(player->state().value().description(), "playing") << "the ended engine reports to nobody";
    player->pause();
    // Still a single stop: the pause went to the second engine alone.
    EXPECT_EQ(first->calls, Log{"stop"});
    EXPECT_EQ(second->calls, Log{"pause"});
}

TEST_F(ZuvoPlayerLoadTests, ReleasingThePlayerEndsItsEngineAndRemovesItsLayer) {
    auto tech = playing("http://h/a.mp4");
    auto videoLayer = factory.layers.back();
    // The weak pointer expires right after the reset only if nothing else, such as the session or
    // the engine, holds a strong reference to the player.
    std::weak_ptr<ZuvoPlayer> watch = player;
    handles.removeAll();
    player.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(tech->calls, Log{"stop"});
    EXPECT_EQ(videoLayer->superlayer(), nullptr);
    // With the delegate cleared, an engine that outlives the player, as this one does through the
    // test's own pointer, has no dangling receiver to report to.
    EXPECT_EQ(tech->delegate(), nullptr);
}

TEST_F(ZuvoPlayerLoadTests, AnAnswerFromAnotherThreadIsCarriedOutOnTheMainQueue) {
    auto provider = std::make_shared<ManualProvider>("network");
    player->loadProvider(provider, PlayerTimeouts(1, 2), false, 0);
    std::thread network([&] { provider->answer(ProviderResult::success(content("http://h/a.mp4"))); });
    // The join makes sure the answer has been given completely, so the unchanged state below means
    // it is waiting in the main queue and has not merely failed to arrive yet.
    network.join();
    EXPECT_EQ(states, Log{"uninitialized"});
    EXPECT_TRUE(factory.calls.empty());
    runUntilIdle();
    EXPECT_EQ(states.size(), 2u);
    EXPECT_EQ(factory.calls.size(), 1u);
}

TEST_F(ZuvoPlayerLoadTests, AnAnswerAfterThePlayerWentIsOnlyLogged) {
    auto capture = std::make_shared<CapturingDestination>("%m", LogLevel::warning);
    Logger::addDestination(capture);
    auto provider = std::make_shared<ManualProvider>("late");
    // Two loads are needed: one is answered while the player lives, the other after it has gone.
    player->loadProvider(provider, PlayerTimeouts(1, 2), false, 0);
    player->loadProvider(provider, PlayerTimeouts(1, 2), false, 0);
    provider->answer(ProviderResult::failure(ProviderError::data()));
    handles.removeAll();
    player.reset();
    provider->answer(ProviderResult::success(content("http://h/a.mp4")));
    // The drain comes before the destination is removed and read, so that lines still under way in
    // the logger are counted.
    ZuvoLogger::global().drain();
    Logger::removeDestination(capture);
    EXPECT_TRUE(factory.calls.empty());
    const auto lines = capture->lines();
    ASSERT_EQ(lines.size(), 2u);
    // A search from position 0 that must return 0 is a prefix test; the error's further text is
    // left open.
    EXPECT_EQ(lines[0].rfind("ZuvoPlayer.content.provider.load.error [\"ProviderError.data: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "ZuvoPlayer.content.provider.own [\"ManualProvider(late)\"]");
}

}  // namespace
}  // namespace zuvo::test
