// The plugins' own endpoints failing while an HLS stream plays on GStreamer: a subtitle track
// that cannot be loaded, statistics endpoints that never answer. Playback goes on in each row,
// and the player still obeys. docs/FAULTS.md lists these rows.
#include "AttachPlugins.h"
#include "HlsPlayerFaultTest.h"
#include "Packages/Plugins/ZuvoStatisticsPlugin/ZuvoStatisticsPlugin.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/ZuvoSubtitlePlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace zuvo {
namespace {

using Answer = test::HttpTestServer::Answer;
using Element = PlayerSettingsElementRecord;
using TrackState = SubtitleViewModel::State;

// Subtitles -------------------------------------------------------------------------------------

struct SubtitleFault {
    const char* name;
    // What the server gives for the broken track's file; the English track is served normally in
    // each row.
    Answer answer;
    /// Whether the track ends in its error state; otherwise it holds records, with no cue.
    bool fails;
};

// GoogleTest finds this by the argument's type and uses it to print the parameter; without it the
// struct would appear as raw bytes.
void PrintTo(const SubtitleFault& c, std::ostream* os) { *os << c.name; }

class SubtitleFaults : public test::HlsPlayerFaultTest, public ::testing::WithParamInterface<SubtitleFault> {
protected:
    void SetUp() override {
        HlsPlayerFaultTest::SetUp();
        // A skip in the base class returns only from the base's own SetUp, so it must be checked
        // here before the player is used.
        if (IsSkipped()) return;
        plugin = ZuvoSubtitlePlugin::create(player, player->eventBus(), nullptr);
        // The plugin has to be attached before the test loads, because the tracks come with the
        // load.
        test::attachPlugins(player, {plugin});
    }

    // Title and address go into the JSON unescaped, so neither may contain a quote or a backslash.
    static std::string track(const std::string& title, const std::string& url) {
        return R"({"title": ")" + title + R"(", "type": "srt", "url": ")" + url + R"(", "language": "en"})";
    }
    /// Runs the subtitle submenu's entry at `i`: 0 is the off entry, then the tracks.
    void choose(std::size_t i) {
        // The at() calls throw on a wrong index, which fails the test instead of running some
        // other entry.
        const auto entry = plugin->menu().at(0)->element().get<Element::Submenu>()->records.at(i);
        entry->element().get<Element::Action>()->perform(*entry);
    }
    // Tells two empty screens apart: no label at all, and a label whose text is empty. The failing
    // rows end in the first, the row with an empty track in the second.
    std::string shown() const {
        auto& view = static_cast<ZuvoSubtitleView&>(*plugin->view());
        return view.label ? view.label->text() : "<no label>";
    }
    // Counts tracks without the off entry, so track 1 here is menu entry 2. It returns true once
    // loading is over, whether in records or in an error, and the caller checks which.
    bool settled(std::size_t track) {
        const auto& model = plugin->subtitles().at(track);
        return waitFor([&] { return !model->state().is<TrackState::Loading>(); }, 10);
    }
    /// Playback goes on: the time moves a second further, and the player still plays.
    void expectPlaybackGoesOn() {
        // Measured from the present position, so the check needs real progress and not just a
        // state that still says playing.
        const double before = player->currentTime().value();
        EXPECT_TRUE(waitFor([&] { return player->currentTime().value() >= before + 1; }, 10)) << stateTexts();
        EXPECT_TRUE(player->state().value().is<PlayerState::Playing>()) << stateTexts();
    }

    std::shared_ptr<ZuvoSubtitlePlugin> plugin;
};

TEST_P(SubtitleFaults, ShowNothingWhilePlaybackGoesOnAndTheGoodTrackStillShows) {
    const auto& fault = GetParam();
    server->answer("/s/broken.srt", fault.answer);
    // The empty list holds the statistics records, the last argument the subtitle tracks. The
    // order of the tracks fixes the indices below: English is menu entry 1, Broken is entry 2.
    load(server->url("/media/hls/master.m3u8"), PlayerTimeouts(5000, 3000), std::nullopt, "[]",
         "[" + track("English", server->url("/media/subtitles/eng.srt")) + ", " +
             track("Broken", server->url("/s/broken.srt")) + "]");
    ASSERT_TRUE(reachedPlaying()) << stateTexts();
    ASSERT_EQ(plugin->subtitles().size(), 2u);

    choose(1);
    // A cue of the good track must be on screen first, otherwise its disappearance after the next
    // choice would prove nothing.
    ASSERT_TRUE(waitFor([&] { return shown().rfind("Subtitle ", 0) == 0; }, 10)) << shown();

    choose(2);
    // Checked without waiting: the old track may not stay selected while the new one loads.
    EXPECT_EQ(plugin->selected(), nullptr) << "the shown track goes at once";
    ASSERT_TRUE(settled(1));
    const auto& broken = plugin->subtitles()[1];
    // A failed request leaves no track selected. A body that arrives whole but holds no cue counts
    // as loaded, so that track stays selected and shows empty text.
    if (fault.fails) {
        EXPECT_TRUE(broken->state().is<TrackState::Error>());
        EXPECT_EQ(plugin->selected(), nullptr);
        EXPECT_TRUE(waitFor([&] { return shown() == "<no label>"; }, 5)) << shown();
    } else {
        ASSERT_TRUE(broken->state().is<TrackState::Records>());
        EXPECT_TRUE(broken->state().get<TrackState::Records>()->records.empty());
        EXPECT_EQ(plugin->selected(), broken);
        EXPECT_TRUE(waitFor([&] { return shown() == ""; }, 5)) << shown();
    }
    expectPlaybackGoesOn();
    // Asked again after at least a second of playback, so a cue that turned up late would be
    // noticed.
    EXPECT_TRUE(shown() == "" || shown() == "<no label>") << shown();

    if (fault.fails) {
        choose(2);
        // The track is in its error state already, so the state alone could not show a retry; the
        // second request on the server does.
        ASSERT_TRUE(server->waitForRequests("/s/broken.srt", 2, 5)) << "choosing it again tries again";
        ASSERT_TRUE(settled(1));
        EXPECT_TRUE(broken->state().is<TrackState::Error>());
    }
    // A broken track must not spoil the plugin for the others: going back to the English one shows
    // its cues again.
    choose(1);
    EXPECT_TRUE(waitFor([&] { return shown().rfind("Subtitle ", 0) == 0; }, 10)) << shown();
    player->pause();
    EXPECT_TRUE(waitFor([&] { return player->state().value().is<PlayerState::Paused>(); }, 5)) << stateTexts();
}

// CutMidBody ends after 20 bytes, one digit into the cue's end time, and must count as a failed
// load, not as a short file. Garbage arrives complete with a good status, so it is the one row
// that ends in records, with none in the list.
INSTANTIATE_TEST_SUITE_P(
    Rows, SubtitleFaults,
    ::testing::Values(SubtitleFault{"NotFound", Answer::status(404, "<html>Not Found</html>"), true},
                      SubtitleFault{"ServerError", Answer::status(500), true},
                      SubtitleFault{"Reset", Answer::closeWithoutAnswer(), true},
                      SubtitleFault{"CutMidBody", Answer::ok("1\n00:00:00,000 --> 00:01:00,000\nCut").truncated(20), true},
                      SubtitleFault{"Garbage", Answer::ok("\x89PNG\r\n\x1a\n\xff\xfe binary"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Statistics ------------------------------------------------------------------------------------

struct StatisticsFault {
    const char* name;
    /// The endpoints' answer; none: nothing listens on their port.
    std::optional<Answer> answer;
};

void PrintTo(const StatisticsFault& c, std::ostream* os) { *os << c.name; }

class StatisticsFaults : public test::HlsPlayerFaultTest, public ::testing::WithParamInterface<StatisticsFault> {
protected:
    void SetUp() override {
        HlsPlayerFaultTest::SetUp();
        if (IsSkipped()) return;
        auto plugin = ZuvoStatisticsPlugin::create(player, player->eventBus(), nullptr);
        // Only a weak pointer outlives SetUp, so the test itself does not keep the plugin alive
        // and can see at the end whether anything else does.
        weakPlugin = plugin;
        test::attachPlugins(player, {plugin});
    }

    // The method is the one field besides name and address that varies, so that GET and POST
    // requests are both covered. Name and address are inserted unescaped here too.
    static std::string record(const std::string& name, const std::string& url, const char* method) {
        return R"({"name": ")" + name + R"(", "url_template": ")" + url + R"(", "start": 0, "delay": 0, "count": 1, "method": ")" +
               method + R"(", "body": "{}"})";
    }

    /// The endpoints live on a server of their own, as a statistics service would.
    std::unique_ptr<test::HttpTestServer> endpoints;
    std::weak_ptr<ZuvoStatisticsPlugin> weakPlugin;
};

TEST_P(StatisticsFaults, LeavePlaybackAndTheReleaseOfThePlayerUntouched) {
    const auto& fault = GetParam();
    // The starting value is a port nobody listens on, and it stays in use when the row has no
    // answer; otherwise the endpoint server's address replaces it.
    std::string base = "http://127.0.0.1:" + std::to_string(test::HttpTestServer::unusedPort());
    if (fault.answer) {
        endpoints = std::make_unique<test::HttpTestServer>();
        // The answers are in place before the load, since the first request may go out as soon as
        // the load begins.
        for (const char* path : {"/load", "/start", "/end"}) endpoints->answer(path, *fault.answer);
        base = endpoints->url();
    }
    // A master playlist with a single variant, the short stream, so that the end of the content is
    // reached within the test and video_end has its turn.
    server->answer("/s/short.m3u8", Answer::ok("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=202988,RESOLUTION=160x90\n" +
                                               server->url("/media/hls-short/index.m3u8") + "\n"));
    load(server->url("/s/short.m3u8"), PlayerTimeouts(5000, 3000), std::nullopt,
         "[" + record("video_load", base + "/load", "GET") + ", " + record("video_start", base + "/start", "POST") +
             ", " + record("video_end", base + "/end", "GET") + "]");

    ASSERT_TRUE(reachedPlaying()) << stateTexts();
    // Near the end, so that the end comes soon.
    letHlsBufferSettle();
    // Jumps forward to save waiting, yet lets the stream finish by itself, so that Completed comes
    // from the engine.
    player->seek(5);
    ASSERT_TRUE(reached([](const PlayerState& s) { return s.is<PlayerState::Completed>(); }, 20)) << stateTexts();
    // Without an endpoint server there is nothing to count requests on, so that row checks
    // playback and release only.
    if (endpoints) {
        for (const char* path : {"/load", "/start", "/end"}) {
            // In the Silent row an answer takes 60 s, so a request queued behind another one would
            // miss this 5 s wait.
            EXPECT_TRUE(endpoints->waitForRequests(path, 1, 5)) << path << ": each request goes out, none waits for another";
        }
    }

    // Seeking back from the end leaves the player paused at the new position, which shows that it
    // still obeys after the statistics requests went wrong.
    player->seek(2);
    ASSERT_TRUE(waitFor([&] { return player->state().value().is<PlayerState::Paused>(); }, 10)) << stateTexts();
    // Half a second of tolerance either way, as a seek in a real stream need not land exactly on 2
    // s.
    EXPECT_NEAR(player->currentTime().value(), 2, 0.5);

    // Timed while requests may still be open: in the Silent row their answers are up to 60 s away,
    // so a release that waited for them would go far past the 5 s limit.
    const auto started = std::chrono::steady_clock::now();
    handles.removeAll();
    player.reset();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took.count(), 5.0) << "the release waits for no statistics request";
    // An open request that owned the plugin would keep it alive beyond the player, and the weak
    // pointer would still be valid here.
    EXPECT_TRUE(weakPlugin.expired()) << "its requests keep no plugin alive";
}

INSTANTIATE_TEST_SUITE_P(Rows, StatisticsFaults,
                         ::testing::Values(StatisticsFault{"Silent", Answer::ok("").delayed(60)},
                                           StatisticsFault{"Reset", Answer::closeWithoutAnswer()},
                                           StatisticsFault{"Trickling", Answer::endless(" ", 0.2)},
                                           StatisticsFault{"NothingListens", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuvo
