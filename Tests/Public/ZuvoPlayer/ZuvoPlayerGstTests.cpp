/*
 * Plays sample media from a local server through a real player and checks the states, times and
 * qualities it publishes. Content goes in either through a provider or directly with
 * `loadContent`; the tests then wait while the loop runs, matching against the recorded `states`.
 * That record is a history, so a state counts even if it has since passed, and a test that needs a
 * second occurrence has to note where to start looking. What holds at the moment is read from the
 * player's own publishers.
 */
#include "PlayerGstTest.h"
#include "Packages/ZuvoProvider/CommonPlayerContent.h"
#include "Packages/ZuvoProvider/CommonProvider.h"
#include "Packages/ZuvoProvider/ZuvoProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zuvo {
namespace {

/// The whole kit on real GStreamer: providers, factory, engines and the media layer, with the
/// sample media and a content service on the local test server.
class ZuvoPlayerGstTests : public test::PlayerGstTest {
protected:
    // True as soon as one recorded state matches, however long ago it was. Tests that care about
    // the present state check `player->state()` as well.
    bool reached(const std::function<bool(const PlayerState&)>& match, double seconds = 10) {
        return waitFor([&] { return std::any_of(states.begin(), states.end(), match); }, seconds);
    }
    bool reachedPlaying(double seconds = 10) {
        return reached([](const PlayerState& s) { return s.is<PlayerState::Playing>(); }, seconds);
    }
    bool reachedCompleted(double seconds) {
        return reached([](const PlayerState& s) { return s.is<PlayerState::Completed>(); }, seconds);
    }
    static PlayerContentPtr common(ContentType type) {
        return std::make_shared<CommonPlayerContent>(std::move(type), std::vector<PlayerStatisticRecordPtr>{},
                                                     std::vector<PlayerSubtitleRecordPtr>{});
    }
    /// The content service answering `hash` with one playback record for `streamPath`.
    ProviderPtr contentService(const std::string& hash, const std::string& streamPath) {
        // The JSON is cut in two raw strings so that the server's URL for the stream can be put
        // between them.
        server->answer("/play/opt/" + hash, test::HttpTestServer::Answer::json(
                                                R"({"playback": [{"streamType": "vod", "streamUrl": ")" +
                                                server->url(streamPath) +
                                                R"(", "isLive": false, "isVideo": true, "isAudio": false}], "stat": [], "subtitle": []})"));
        // The provider gets the same hash and base path that the answer above was registered
        // under, so its request finds that answer.
        return std::make_shared<ZuvoProvider>(hash, std::nullopt, server->url("/play/opt/"));
    }

};

TEST_F(ZuvoPlayerGstTests, TheThreeQualityStreamPlaysSwitchesSeeksAndCompletes) {
    player->loadProvider(contentService("abc", "/media/hls/master.m3u8"), PlayerTimeouts(5000, 3000), true, 0);
    ASSERT_TRUE(reachedPlaying()) << stateTexts();
    EXPECT_TRUE(states[1].is<PlayerState::Content>()) << stateTexts();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().value() >= 1; }, 5));
    EXPECT_NEAR(player->duration().value(), 70, 1);
    EXPECT_GT(player->cache().value(), 1);
    EXPECT_GT(player->volume().value(), 0);
    // Waiting for all four records also makes index 2 below valid.
    ASSERT_TRUE(waitFor([&] { return player->qualities().value().size() == 4; }, 5));
    ASSERT_NE(player->currentQuality().value(), nullptr);

    auto target = player->qualities().value()[2];
    letHlsBufferSettle();
    // The log already holds a ready state from the first start. Searching from this point on keeps
    // that one from being taken for the end of the switch.
    auto beforeSwitch = states.size();
    player->select(target);
    ASSERT_TRUE(waitFor([&] { return player->currentQuality().value()->id() == target->id(); }, 10));
    // The state stays `playing` while the new quality loads; the switch is over once it has been
    // ready again and plays (a seek given before then would meet the switch's own seek in flight,
    // and a seek during a seek is answered false at once).
    ASSERT_TRUE(waitFor([&] {
        auto ready = std::find_if(states.begin() + beforeSwitch, states.end(),
                                  [](const PlayerState& s) { return s.is<PlayerState::Ready>(); });
        return ready != states.end() && player->state().value().is<PlayerState::Playing>();
    }, 10)) << stateTexts();
    EXPECT_GE(player->currentTime().value(), 1) << "the switch keeps the position";

    letHlsBufferSettle();
    // The stream is about 70 s long, so 66 leaves some four seconds to play, which fits in the 12
    // s allowed for completion.
    player->seek(66);
    ASSERT_TRUE(waitFor([&] { return player->currentTime().value() >= 66; }, 10)) << stateTexts();
    ASSERT_TRUE(reachedCompleted(12)) << stateTexts();
    // `reachedCompleted` looks at the history; this checks that completed is also where the player
    // stays.
    EXPECT_TRUE(player->state().value().is<PlayerState::Completed>());
}

TEST_F(ZuvoPlayerGstTests, AHostsOwnContentPlaysThroughTheCommonProvider) {
    auto content = common(ContentType::hls(*Url::fromString(server->url("/media/hls/master.m3u8")), true));
    // Autoplay is off and the start is at 30 s, so the player waits in ready until `play` is
    // called below.
    player->loadProvider(std::make_shared<CommonProvider>(content), PlayerTimeouts(5000, 3000), false, 30);
    ASSERT_TRUE(reached([](const PlayerState& s) { return s.is<PlayerState::Ready>(); })) << stateTexts();
    auto ready = std::find_if(states.begin(), states.end(), [](const PlayerState& s) { return s.is<PlayerState::Ready>(); });
    // The ready state carries the requested start exactly, while the engine's own time on the next
    // line may be up to half a second off.
    EXPECT_EQ(ready->get<PlayerState::Ready>()->position, 30);
    EXPECT_NEAR(player->currentTime().value(), 30, 0.5);
    player->play();
    ASSERT_TRUE(reachedPlaying()) << stateTexts();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().value() >= 31; }, 5));
}

TEST_F(ZuvoPlayerGstTests, TheMp4SamplePlaysToItsEnd) {
    player->loadContent(ContentType::autoType(*Url::fromString(server->url("/media/mp4/fraction.mp4"))));
    ASSERT_TRUE(reached([](const PlayerState& s) { return s.is<PlayerState::Ready>(); })) << stateTexts();
    EXPECT_EQ(player->duration().value(), 5) << "whole seconds, as the engine reports them";
    player->seek(3);
    // A seek from ready without autoplay ends paused at the target.
    ASSERT_TRUE(reached([](const PlayerState& s) { return s == PlayerState::paused(false); })) << stateTexts();
    EXPECT_NEAR(player->currentTime().value(), 3, 0.1);
    player->play();
    // Playing on from 3 s in a 5 s sample leaves about two seconds, well within this wait.
    ASSERT_TRUE(reachedCompleted(8)) << stateTexts();
    EXPECT_GE(player->currentTime().value(), 5);
}

TEST_F(ZuvoPlayerGstTests, TheLoopingSampleGoesOnPastItsLength) {
    player->loadContent(ContentType::mp4(*Url::fromString(server->url("/media/mp4/loop.mp4")), true));
    ASSERT_TRUE(reached([](const PlayerState& s) { return s.is<PlayerState::Ready>(); })) << stateTexts();
    player->play();
    ASSERT_TRUE(reachedPlaying()) << stateTexts();
    double longest = 0;
    bool wrapped = false;
    std::vector<double> times;
    player->currentTime()
        .sink([&](double t) {
            // Only a drop of more than half a second below the highest time counts as starting
            // over. With a highest time of 2.0, a report of 1.6 is ignored as jitter and 0.1
            // counts.
            if (t + 0.5 < longest) wrapped = true;
            longest = std::max(longest, t);
        })
        .store(handles);
    // Has to last longer than what is left of the sample, or the time would have no chance to
    // start over.
    runFor(4.5);
    EXPECT_TRUE(wrapped) << "the time starts over";
    // The history is searched here, so even a brief completed state between two rounds would fail
    // the test.
    EXPECT_FALSE(std::any_of(states.begin(), states.end(), [](const PlayerState& s) { return s.is<PlayerState::Completed>(); }));
    EXPECT_TRUE(player->state().value().is<PlayerState::Playing>()) << stateTexts();
}

TEST_F(ZuvoPlayerGstTests, ContentWithoutAnEngineEndsInItsErrorState) {
    struct Case {
        const char* name;
        ContentType content;
        const char* error;
    };
    // The query is part of the address on purpose: the unsupported error must carry the full text,
    // including `?session=1`.
    const auto mpd = server->url("/media/hls/master.mpd?session=1");
    const Case cases[] = {
        {"unsupported URL", ContentType::autoType(*Url::fromString(mpd)), "unsupported"},
        {"dash", ContentType::dash(*Url::fromString(mpd)), "unrecognized"},
    };
    for (const auto& c : cases) {
        // The check below reads the last state, so without clearing, the second case could pass on
        // the first case's error.
        states.clear();
        player->loadContent(c.content);
        // Checked without running the loop: the error state has to be there when `loadContent`
        // returns.
        ASSERT_FALSE(states.empty()) << c.name;
        const auto* error = states.back().get<PlayerState::Error>();
        ASSERT_NE(error, nullptr) << c.name << ": " << stateTexts();
        EXPECT_EQ(error->error.caseName(), c.error) << c.name;
        // The address is compared only for the unsupported case; the dash case ends in
        // "unrecognized" and skips this.
        if (auto* unsupported = error->error.get<PlayerError::Unsupported>()) {
            EXPECT_EQ(unsupported->urlPath, mpd);
        }
        EXPECT_TRUE(player->layer()->sublayers().empty()) << c.name << ": no content player, so no video layer";
    }
    // An empty request log shows that both cases are refused from the content type and the URL
    // alone.
    EXPECT_TRUE(server->requests().empty()) << "nothing is fetched";
}

TEST_F(ZuvoPlayerGstTests, APauseGivenAtTheFirstPlayingReportIsObeyed) {
    bool paused = false;
    player->state()
        .sink([&](const PlayerState& s) {
            // The flag is set before `pause` is called, so the pause is given once even if a state
            // arrives during that call. A later playing report gets no second pause and would fail
            // the checks below.
            if (paused || !s.is<PlayerState::Playing>()) return;
            paused = true;
            player->pause();
        })
        .store(handles);
    player->loadProvider(contentService("abc", "/media/hls/master.m3u8"), PlayerTimeouts(5000, 3000), true, 0);
    ASSERT_TRUE(reached([](const PlayerState& s) { return s.is<PlayerState::Paused>(); })) << stateTexts();
    // Gives the pause half a second to settle. The time is then sampled and must be exactly the
    // same 1.2 s later, so playback that quietly went on would be noticed.
    runFor(0.5);
    double at = player->currentTime().value();
    runFor(1.2);
    EXPECT_TRUE(player->state().value().is<PlayerState::Paused>()) << stateTexts();
    EXPECT_EQ(player->currentTime().value(), at) << stateTexts();
}

}  // namespace
}  // namespace zuvo
