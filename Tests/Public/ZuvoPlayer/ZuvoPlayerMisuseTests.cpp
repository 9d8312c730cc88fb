/*
 * Pins down what a host may not do with a player. Misuse of the type itself must fail to compile,
 * which the static assertions check. Commands from a foreign thread must be refused at run time,
 * and out-of-range volumes must be corrected or ignored; both are checked against a fake engine
 * that logs what reaches it.
 */
#include "ZuvoPlayerTestSupport.h"
#include "Public/PlayerView/ZuvoPlayerViewBuilder.h"
#include "Core/ZuvoLogger/CapturingDestination.h"
#include "Core/ZuvoLogger/Logger.h"

#include <cmath>
#include <functional>
#include <thread>
#include <type_traits>

namespace zuvo::test {
namespace {

// What a host cannot do with the player's type at all.
static_assert(!std::is_constructible_v<ZuvoPlayer, ZuvoPlayerSettings, std::optional<PlayerLocale>, ContentPlayerFactory>,
              "a player is made only through create");
static_assert(!std::is_copy_constructible_v<ZuvoPlayer>);
// The conversion also fails for a private base, so the player may implement the delegate as long
// as hosts cannot use it as one.
static_assert(!std::is_convertible_v<ZuvoPlayer*, PlaybackSessionDelegate*>,
              "the session's callbacks are not part of the player's public surface");
// The reference has to be removed first, because is_const is false for a reference type even when
// it refers to something const.
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<ZuvoPlayer&>().plugins())>>,
              "plugins are attached by the view builder only");

// The facade's partner is the content player; nothing hands the session or the engine upwards.
template <class Holder>
concept HandsOutItsSession = requires(Holder& holder) { holder.session(); };
// Access is part of the check: a private tech() leaves the concept unsatisfied just as a missing
// one does.
template <class Holder>
concept HandsOutItsEngine = requires(Holder& holder) { holder.tech(); };
static_assert(!HandsOutItsSession<ZuvoPlayer>, "the session stays behind the facade");
static_assert(!HandsOutItsEngine<ContentPlayer>, "the engine is driven through the content player only");

struct WrongThreadCall {
    // Serves as the test's suffix and as the call name expected in the log line, so it must match
    // what the player logs.
    const char* name;
    // Gets the player and one of its quality records; the record is there for the select row.
    std::function<void(ZuvoPlayer&, const PlayerQualityRecordPtr&)> call;
};

void PrintTo(const WrongThreadCall& c, std::ostream* os) { *os << c.name; }

class WrongThreadCalls : public ZuvoPlayerTest, public ::testing::WithParamInterface<WrongThreadCall> {};

// A call from a thread other than the main queue's is refused the same way in every build
// type: one error line naming the call, and neither the engine nor the state changes.
TEST_P(WrongThreadCalls, AreRefusedWithAnErrorLineAndNoEffect) {
    auto tech = playing("http://h/a.m3u8");
    tech->reportQualities({quality("low", 1), quality("high", 2)});
    // Lets the quality report take effect before the log is cleared and the states are copied, so
    // that later changes can only come from the foreign call.
    runUntilIdle();
    tech->calls.clear();
    const auto statesBefore = states;
    const auto record = player->qualities().value().at(1);
    // The format puts the severity letter before the message, hence the "E " at the start of the
    // expected line.
    auto capture = std::make_shared<CapturingDestination>("%s %m", LogLevel::error);
    Logger::addDestination(capture);
    std::thread other([&] { GetParam().call(*player, record); });
    // After the join the main queue runs once more, so a call that was queued instead of refused
    // would be caught by the checks below.
    other.join();
    runUntilIdle();
    ZuvoLogger::global().drain();
    Logger::removeDestination(capture);
    EXPECT_EQ(capture->lines(), (Log{std::string("E ZuvoPlayer.thread.wrong [\"") + GetParam().name + "\"]"}));
    // The message is built only when the check fails, so front() is not reached on an empty log.
    EXPECT_TRUE(tech->calls.empty()) << tech->calls.front();
    EXPECT_EQ(states, statesBefore);
    // The one call is the load that started playback; a load row that got through would make it
    // two.
    EXPECT_EQ(factory.calls.size(), 1u);
    EXPECT_TRUE(player->plugins().empty());
}

INSTANTIATE_TEST_SUITE_P(
    ZuvoPlayer, WrongThreadCalls,
    ::testing::Values(
        WrongThreadCall{"play", [](ZuvoPlayer& p, auto&) { p.play(); }},
        WrongThreadCall{"pause", [](ZuvoPlayer& p, auto&) { p.pause(); }},
        WrongThreadCall{"stop", [](ZuvoPlayer& p, auto&) { p.stop(); }},
        WrongThreadCall{"end", [](ZuvoPlayer& p, auto&) { p.end(); }},
        WrongThreadCall{"seek", [](ZuvoPlayer& p, auto&) { p.seek(10); }},
        WrongThreadCall{"changeRate", [](ZuvoPlayer& p, auto&) { p.changeRate(*PlayerPlaybackRate::fromRawValue(2)); }},
        WrongThreadCall{"changeVolume", [](ZuvoPlayer& p, auto&) { p.changeVolume(0.5f); }},
        WrongThreadCall{"select", [](ZuvoPlayer& p, const PlayerQualityRecordPtr& q) { p.select(q); }},
        WrongThreadCall{"selectAudioTrack", [](ZuvoPlayer& p, auto&) { p.selectAudioTrack("audio-en"); }},
        WrongThreadCall{"loadContent",
                        [](ZuvoPlayer& p, auto&) { p.loadContent(ContentType::autoType(*Url::fromString("http://h/b.mp4"))); }},
        WrongThreadCall{"loadProvider",
                        [](ZuvoPlayer& p, auto&) {
                            p.loadProvider(std::make_shared<CommonProvider>(content("http://h/b.mp4")),
                                           PlayerTimeouts(1, 2), true, 0);
                        }},
        WrongThreadCall{"build", [](ZuvoPlayer& p, auto&) { EXPECT_EQ(ZuvoPlayerViewBuilder().build(p.shared_from_this()), nullptr); }},
        WrongThreadCall{"update", [](ZuvoPlayer& p, auto&) {
                            auto host = ui::Layer::create();
                            p.update(*host, ui::Rect{0, 0, 10, 10});
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZuvoPlayerTest, TheVolumeIsClampedIntoTheSlidersRangeAndNotANumberIsIgnored) {
    auto tech = playing("http://h/a.mp4");
    const struct {
        float given;
        // No value means that the engine must not be called at all.
        std::optional<float> engine;
    } cases[] = {{5.0f, 1.0f}, {1.0f, 1.0f}, {0.4f, 0.4f}, {0.0f, 0.0f}, {-0.5f, 0.0f}, {std::nanf(""), std::nullopt}};
    for (const auto& c : cases) {
        tech->calls.clear();
        // 0.7 is none of the expected volumes, so a case whose call never reaches the engine
        // cannot pass on a value left over from the case before. For example, 5.0 must turn 0.7
        // into 1.0.
        tech->engineVolume = 0.7f;
        player->changeVolume(c.given);
        if (c.engine) {
            EXPECT_EQ(tech->engineVolume, *c.engine) << c.given;
        } else {
            // NaN compares false with both bounds, so clamping by comparison could not bring it
            // into the range; it has to be stopped before the engine.
            EXPECT_TRUE(tech->calls.empty()) << c.given;
        }
    }
}

}  // namespace
}  // namespace zuvo::test
