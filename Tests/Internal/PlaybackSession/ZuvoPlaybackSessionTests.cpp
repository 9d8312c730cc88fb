/*
 * Drives a playback session from the outside and checks what it asks of its factory and what it
 * tells its delegate. Each test builds a session through the fixture, starts it, then reports
 * events through the scripted tech that the factory handed out. The recording delegate turns the
 * callbacks into lines of one log, so a single comparison covers both their content and their
 * order. The last tests release the session or the delegate and check what still happens
 * afterwards.
 */
#include "Internal/PlaybackSession/ZuvoPlaybackSession.h"
#include "Packages/ZuvoPlayerFactory/ScriptedFactory.h"
#include "Support/VirtualTimeTest.h"

#include <gtest/gtest.h>

namespace zuvo::test {
namespace {

using Log = std::vector<std::string>;

// One log for the different callbacks keeps their relative order, while the typed lists beside it
// keep values that the text would lose.
class RecordingSessionDelegate final : public PlaybackSessionDelegate {
public:
    Log log;
    std::vector<PlayerState> states;
    // Grows in step with `states`: one entry per state change, empty where the state came without
    // a snapshot.
    std::vector<std::optional<PlaybackSnapshot>> snapshots;
    void didChangeLayer() override { log.push_back("layer"); }
    void didChangeState(const PlayerState& state, const std::optional<PlaybackSnapshot>& ready) override {
        log.push_back(state.description());
        states.push_back(state);
        snapshots.push_back(ready);
    }
    void didChangeTime(double time) override { log.push_back("time " + ScriptedTech::number(time)); }
    void didChangeVolume(float volume) override { log.push_back("volume " + ScriptedTech::number(volume)); }
    void didChangeQuality(const ContentQuality& quality) override { log.push_back("quality " + quality.id()); }
    void didChangeQualities(const std::vector<ContentQuality>& qualities) override {
        log.push_back("qualities " + std::to_string(qualities.size()));
    }
};

class ZuvoPlaybackSessionTests : public VirtualTimeTest {
protected:
    // The delegate is set before the session is handed back, so callbacks made during `start` are
    // already recorded. The two timeouts reappear as "5000/3000" in the factory's record of calls.
    std::shared_ptr<ZuvoPlaybackSession> make(ContentType content) {
        auto made = ZuvoPlaybackSession::create(std::move(content), PlayerTimeouts(5000, 3000), factory.function());
        made->setDelegate(delegate);
        return made;
    }
    // The parse result is dereferenced unchecked, so `text` must be a valid URL.
    static Url url(const char* text) { return *Url::fromString(text); }

    ScriptedFactory factory;
    // The fixture's pointer must stay the only lasting strong reference, because one test resets
    // it and expects the delegate to be gone.
    std::shared_ptr<RecordingSessionDelegate> delegate = std::make_shared<RecordingSessionDelegate>();
};

TEST_F(ZuvoPlaybackSessionTests, StartingTwiceMakesOneContentPlayerAndAttachesItsLayerOnce) {
    auto session = make(ContentType::hls(url("http://h/master.m3u8"), true));
    EXPECT_EQ(session->contentPlayer(), nullptr);
    session->start(30, true, PlayerPreferredQuality{{1280, 720}, 3000000});
    auto first = session->contentPlayer();
    // The arguments differ from the first call on purpose: the position 30 and the autostart flag
    // checked below must survive, which shows that a repeated start changes nothing.
    session->start(0, false, std::nullopt);
    EXPECT_EQ(session->contentPlayer(), first);
    EXPECT_EQ(factory.calls, Log{"hls 5000/3000 from 30 autostart true quality 1280x720@3000000"});
    EXPECT_EQ(delegate->log, Log{"layer"});
    EXPECT_EQ(first->autoplay(), (ContentPlayer::Autoplay{30, true}));
}

TEST_F(ZuvoPlaybackSessionTests, AFactoryFailureBecomesAnErrorStateAndALaterStartTriesAgain) {
    struct Case {
        const char* name;
        ContentPlayerFactoryError error;
        PlayerError expected;
        std::string payload;
    };
    const Case cases[] = {
        {"unsupported", ContentPlayerFactoryError::unsupported("http://h/a.mpd?x=1"),
         PlayerError::unsupported("http://h/a.mpd?x=1"), "http://h/a.mpd?x=1"},
        {"unrecognized", ContentPlayerFactoryError::unrecognized(ContentType::dash(url("http://h/a.mpd"))),
         PlayerError::unrecognized(ContentType::dash(url("http://h/a.mpd"))), "dash"},
    };
    for (const auto& c : cases) {
        factory.failure = c.error;
        // The delegate is shared by the cases, and the checks below read entry 0, so what the
        // previous case left has to go first.
        delegate->log.clear();
        delegate->states.clear();
        auto session = make(ContentType::autoType(url("http://h/a.mpd?x=1")));
        session->start(0, false, std::nullopt);
        EXPECT_EQ(session->contentPlayer(), nullptr) << c.name;
        ASSERT_EQ(delegate->log.size(), 1u) << c.name;
        EXPECT_EQ(delegate->log[0], PlayerState::error(c.expected).description()) << c.name;
        const auto& error = delegate->states[0].get<PlayerState::Error>()->error;
        // `get` gives null for the alternative that is not held, so the payload comes from the URL
        // path or from the type's case name, whichever error the case produced.
        auto* unsupported = error.get<PlayerError::Unsupported>();
        auto* unrecognized = error.get<PlayerError::Unrecognized>();
        EXPECT_EQ(unsupported ? unsupported->urlPath : unrecognized->type.caseName(), c.payload) << c.name;
        // The same session is started again, now with a working factory: a failed start must not
        // count as the one start that makes the player.
        factory.failure.reset();
        session->start(0, false, std::nullopt);
        EXPECT_NE(session->contentPlayer(), nullptr) << c.name;
    }
}

TEST_F(ZuvoPlaybackSessionTests, EverythingTheContentPlayerReportsReachesTheDelegate) {
    auto session = make(ContentType::mp4(url("http://h/a.mp4"), false));
    session->start(0, false, std::nullopt);
    auto tech = factory.lastTech();
    tech->reportQualities({quality("a")});
    tech->delegate()->didChangeQuality(quality("a"));
    tech->delegate()->didChangeTime(3);
    tech->delegate()->didChangeVolume(0.5f);
    tech->report(TechState::buffering());
    // The engine values are set before the ready report because the snapshot delivered with it is
    // expected to hold them.
    tech->engineDuration = 40;
    tech->engineTime = 3;
    tech->engineVolume = 0.5f;
    tech->report(TechState::ready(40.0));
    EXPECT_EQ(delegate->log, (Log{"layer", "qualities 1", "quality a", "time 3", "volume 0.5", "buffering",
                                  "ready(position: 0.0, duration: 40.0)"}));
    // Two state reports give two entries: none for buffering, then duration 40, time 3 and volume
    // 0.5 for ready.
    EXPECT_EQ(delegate->snapshots, (std::vector<std::optional<PlaybackSnapshot>>{std::nullopt, PlaybackSnapshot{40, 3, 0.5f}}));
}

TEST_F(ZuvoPlaybackSessionTests, PlayWhereTheContentPlayerCannotIsIgnoredWhileItExists) {
    auto session = make(ContentType::mp4(url("http://h/a.mp4"), false));
    session->start(0, false, std::nullopt);
    factory.lastTech()->report(TechState::idle());
    session->contentPlayer()->play();
    // The count stays at the one call made by `start`, so the refused play neither makes a second
    // player nor reaches the tech.
    EXPECT_EQ(factory.calls.size(), 1u);
    EXPECT_TRUE(factory.lastTech()->calls.empty());
}

TEST_F(ZuvoPlaybackSessionTests, ASessionThatGoesRemovesItsVideoLayerAndStopsItsEngine) {
    auto host = ui::Layer::create();
    auto session = make(ContentType::mp4(url("http://h/a.mp4"), false));
    session->start(0, true, std::nullopt);
    // Holding the tech here keeps it alive past the session, so its calls can be read and a late
    // report sent.
    auto tech = factory.lastTech();
    host->addSublayer(session->contentPlayer()->layer());
    session.reset();
    EXPECT_TRUE(host->sublayers().empty());
    EXPECT_EQ(tech->calls, Log{"stop"});
    tech->report(TechState::idle());
    EXPECT_EQ(delegate->log, Log{"layer"}) << "nothing of the released session reaches the delegate";
}

TEST_F(ZuvoPlaybackSessionTests, ForwardingStopsWhenTheDelegateIsGone) {
    auto session = make(ContentType::mp4(url("http://h/a.mp4"), false));
    session->start(0, false, std::nullopt);
    std::weak_ptr<RecordingSessionDelegate> watch = delegate;
    delegate.reset();
    // With no delegate left, the content player must still take the new state; only the forwarding
    // ends.
    factory.lastTech()->report(TechState::playing());
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(session->contentPlayer()->state().is<PlayerState::Playing>());
}

}  // namespace
}  // namespace zuvo::test
