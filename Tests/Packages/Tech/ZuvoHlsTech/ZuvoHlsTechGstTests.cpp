/*
 * Plays whole sessions in real time: a test loads a master playlist by path, waits for a state to
 * arrive, gives commands, and then compares the engine's state and position with the requests the
 * server counted. Scripted answers have to be registered on the server before the load that reads
 * them. Playback runs on a real clock, so results are awaited under a time limit and moving
 * positions are compared within a tolerance. The live fixture reuses the helpers of the first one
 * and adds a playlist that moves on with each request.
 */
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"
#include "HlsTechGstTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>
#include <string>

namespace zuvo {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

/// The engine on real GStreamer, playing the sample streams from the local server.
class ZuvoHlsTechGstTests : public test::HlsTechGstTest {
protected:
    // Matches a ready state whatever duration it carries: the 70-second sample and the live stream
    // both pass through here. A test that cares about the duration has to check it separately.
    bool waitForReady() { return waitForState(TechState::ready(std::nullopt)); }
    /// Seeks once the demuxer has settled (see `letHlsBufferSettle`) and waits for the answer;
    /// absent when none came.
    std::optional<bool> seek(double to) {
        letHlsBufferSettle();
        std::optional<bool> result;
        tech->seek(to, [&](bool done) { result = done; });
        // Waits for an answer of either kind: a refused seek ends the wait with false just as a
        // finished one ends it with true.
        waitFor([&] { return result.has_value(); });
        return result;
    }
    HlsTechQualityPtr qualityWithBandwidth(std::int64_t bandwidth) const {
        // Bandwidth serves as the key, and the first match wins. The automatic quality is found
        // under 0.
        for (auto& q : tech->availableQualities()) {
            if (q->bandwidth() == bandwidth) return q;
        }
        return nullptr;
    }
    // The URL is absolute, so a master served from another directory such as /s/ can still name
    // the sample variants.
    std::string variant(int i) const { return server->url("/media/hls/v" + std::to_string(i) + "/index.m3u8"); }
    /// A master playlist naming each of `variants` (absolute URLs) with its bandwidth.
    static std::string master(const std::vector<std::pair<std::string, int>>& variants) {
        // The variants keep their given order and share one resolution, so only bandwidth tells
        // them apart. The pair (U, 200000) becomes a line with BANDWIDTH=200000,RESOLUTION=160x90
        // followed by a line holding U.
        std::string text = "#EXTM3U\n";
        for (auto& [uri, bandwidth] : variants) {
            text += "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string(bandwidth) + ",RESOLUTION=160x90\n" + uri + "\n";
        }
        return text;
    }
};

TEST_F(ZuvoHlsTechGstTests, TheSampleLoadsPlaysAndSeeksThroughTheInMemoryMaster) {
    load("/media/hls/master.m3u8");
    ASSERT_TRUE(waitForReady()) << tech->state().description();
    // Three variants plus the automatic quality.
    ASSERT_EQ(tech->qualities().size(), 4u);
    EXPECT_TRUE(tech->selectedQuality()->isAutomatic());
    // The custom scheme shows that the automatic quality is served from memory and not fetched
    // over HTTP, which is why the server sees a single master request below.
    EXPECT_EQ(tech->player()->currentItem()->asset()->url().scheme(), "tech.zuvo.custom.scheme");
    EXPECT_EQ(tech->duration(), 70);
    tech->play();
    ASSERT_TRUE(waitForState(TechState::playing()));
    ASSERT_TRUE(waitFor([&] { return tech->currentTime() > 1.0; }));
    EXPECT_EQ(seek(20.2), true);
    EXPECT_NEAR(tech->currentTime(), 21, 0.3) << "seeks land on the next whole second";
    EXPECT_EQ(tech->state(), TechState::playing());
    ASSERT_TRUE(waitFor([&] { return tech->cache().value() > 22; })) << "buffered ahead of the position";
    EXPECT_EQ(server->requests("/media/hls/master.m3u8").size(), 1u) << "the master is downloaded once";
    // Which variant the player picks depends on its own bandwidth estimate, so the requests are
    // summed over all three instead of expecting a particular one.
    EXPECT_GE(server->requests("/media/hls/v0/index.m3u8").size() + server->requests("/media/hls/v1/index.m3u8").size() +
                  server->requests("/media/hls/v2/index.m3u8").size(),
              1u)
        << "the player read the variants named by the in-memory master";
}

TEST_F(ZuvoHlsTechGstTests, EachQualityResumesAtTheSamePosition) {
    load("/media/hls/master.m3u8");
    ASSERT_TRUE(waitForReady());
    tech->play();
    ASSERT_TRUE(waitForState(TechState::playing()));
    ASSERT_EQ(seek(30), true);
    ASSERT_TRUE(waitForState(TechState::playing())) << "the seek's restored state is handled";
    // Visits the three variants and then 0, which returns to the automatic quality, so the loop
    // covers switches into, between and out of variants.
    for (std::int64_t bandwidth : {510988, 840988, 1610988, 0}) {
        auto quality = qualityWithBandwidth(bandwidth);
        ASSERT_NE(quality, nullptr) << bandwidth;
        // Read before the selection, because the switch replaces the item and the old position has
        // to be sought again. A position of 30.4 lands on 31, so each round may move ahead by up
        // to a second.
        double position = tech->currentTime();
        ASSERT_FALSE(tech->select(quality).has_value());
        ASSERT_TRUE(waitForReady()) << bandwidth;
        EXPECT_EQ(tech->quality(), quality);
        ASSERT_EQ(seek(position), true) << bandwidth;
        EXPECT_NEAR(tech->currentTime(), std::ceil(position), 0.3) << bandwidth;
        ASSERT_TRUE(waitForState(TechState::paused())) << "a seek from ready ends paused";
        tech->play();
        ASSERT_TRUE(waitForState(TechState::playing())) << bandwidth;
        // The automatic quality is left out, since its item carries the in-memory address and not
        // that of a media playlist.
        if (bandwidth != 0) {
            EXPECT_EQ(tech->player()->currentItem()->asset()->url().absoluteString(),
                      quality->hlsAsset()->url().absoluteString())
                << "a variant plays its own media playlist";
        }
    }
    EXPECT_EQ(server->requests("/media/hls/master.m3u8").size(), 1u) << "switching back to auto reads no master";
}

TEST_F(ZuvoHlsTechGstTests, AVariantThatAnswers404FallsBackToTheOneBelow) {
    // The upper variant points to a path with no scripted answer, so the server replies 404 for
    // it.
    server->answer("/s/master.m3u8", test::HttpTestServer::Answer::ok(
                                         master({{variant(0), 200000}, {server->url("/s/missing.m3u8"), 400000}})));
    // The wish names the bandwidth of the missing variant, so that one is tried first. Without a
    // wish the load would begin with the automatic quality and the step down would not be tested.
    load("/s/master.m3u8", HlsQualityWish{{160, 90}, 400000});
    ASSERT_TRUE(waitForReady()) << tech->state().description();
    EXPECT_EQ(tech->quality()->bandwidth(), 200000);
    EXPECT_GE(server->requests("/s/missing.m3u8").size(), 1u);
}

TEST_F(ZuvoHlsTechGstTests, WhenEveryVariantFailsAllQualitiesEndWithError) {
    // Both variants fail, each with a different status, so neither the automatic quality nor a
    // single variant has anything to play.
    server->answer("/s/master.m3u8", test::HttpTestServer::Answer::ok(master(
                                         {{server->url("/s/a.m3u8"), 200000}, {server->url("/s/b.m3u8"), 400000}})));
    server->answer("/s/a.m3u8", test::HttpTestServer::Answer::status(404));
    server->answer("/s/b.m3u8", test::HttpTestServer::Answer::status(500));
    load("/s/master.m3u8");
    // The longer limit leaves room for the engine to try the qualities one after another before it
    // gives up.
    ASSERT_TRUE(waitForState(TechState::error(TechError::allQualitiesEndedWithError()), 20))
        << tech->state().description();
    tech->pause();
    ASSERT_TRUE(waitForState(TechState::paused())) << "a command afterwards is still obeyed";
}

TEST_F(ZuvoHlsTechGstTests, AMasterThatNeverAnswersTimesOut) {
    // The answer is held back far beyond the wait of 5 below, so the failure can only come from
    // the engine's own limit for the master.
    server->answer("/s/hang.m3u8", test::HttpTestServer::Answer::ok("#EXTM3U\n").delayed(20));
    std::optional<HlsError> failure;
    // Loads directly because the test needs its own short master limit, the first of the pair, and
    // the error passed to the completion.
    tech->load(*Url::fromString(server->url("/s/hang.m3u8")), true, {800, 10000}, std::nullopt,
               [&](auto, std::optional<HlsError> error) { failure = error; });
    ASSERT_TRUE(waitFor([&] { return failure.has_value(); }, 5));
    EXPECT_EQ(failure->caseName(), "timeout");
    ASSERT_TRUE(tech->state().isError());
    // The loader's error travels inside the state: the error state holds an asset status error,
    // which in turn holds the HLS error.
    auto carried = tech->state().get<TechState::Error>()->error.get<TechError::AssetStatus>()->error;
    EXPECT_EQ(carried->description(), "HlsError.timeout");
    EXPECT_THAT(delegate->lines, Contains("qualities 0"));
}

TEST_F(ZuvoHlsTechGstTests, AStreamOfSixPointSixSecondsReachesCompleted) {
    server->answer("/s/short.m3u8", test::HttpTestServer::Answer::ok(
                                        master({{server->url("/media/hls-short/index.m3u8"), 200000}})));
    load("/s/short.m3u8");
    ASSERT_TRUE(waitForReady());
    // The duration is rounded to whole seconds, and the last time report below gives the same 7.0
    // and not the stream's exact length.
    EXPECT_EQ(tech->duration(), 7);
    tech->play();
    ASSERT_TRUE(waitForState(TechState::completed(), 12)) << tech->state().description();
    EXPECT_EQ(delegate->only("time").back(), "time 7.0");
}

/// A live stream: every request of a variant's playlist gets the next window of three
/// segments, with no end tag.
class ZuvoHlsTechLiveGstTests : public ZuvoHlsTechGstTests {
protected:
    std::vector<test::HttpTestServer::Answer> windows() const {
        std::vector<test::HttpTestServer::Answer> answers;
        // Each answer moves the window by one segment. With first = 5 the playlist has media
        // sequence 5 and lists seg005.ts to seg007.ts, six seconds in all.
        for (int first = 0; first < 30; ++first) {
            std::string text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:" +
                               std::to_string(first) + "\n";
            for (int i = first; i < first + 3; ++i) {
                // The highest index is 31, so a name such as seg031.ts takes nine characters and
                // its terminator, well within the buffer.
                char name[16];
                std::snprintf(name, sizeof name, "seg%03d.ts", i);
                text += "#EXTINF:2.000000,\n" + server->url("/media/hls/v0/" + std::string(name)) + "\n";
            }
            answers.push_back(test::HttpTestServer::Answer::ok(text, "application/vnd.apple.mpegurl"));
        }
        return answers;
    }
};

TEST_F(ZuvoHlsTechLiveGstTests, ALiveStreamPlaysWithoutDurationAndRefusesSeeks) {
    server->answer("/live/v0.m3u8", windows());
    server->answer("/live/master.m3u8", test::HttpTestServer::Answer::ok(master({{server->url("/live/v0.m3u8"), 200000}})));
    load("/live/master.m3u8");
    ASSERT_TRUE(waitForReady());
    EXPECT_THAT(delegate->only("state"), Contains("state ready(nil)"));
    // A live stream has no duration: the ready state carries nil and the engine reports it as 0.
    EXPECT_EQ(tech->duration(), 0);
    tech->play();
    ASSERT_TRUE(waitForState(TechState::playing()));
    ASSERT_TRUE(waitFor([&] { return tech->currentTime() > 1; }));
    EXPECT_EQ(seek(30), false);
    EXPECT_EQ(tech->state(), TechState::playing()) << "the state before the seek comes back";
    double before = tech->currentTime();
    runFor(1.2);
    EXPECT_GT(tech->currentTime(), before) << "playback goes on";
}

TEST_F(ZuvoHlsTechGstTests, APauseGivenAtTheFirstPlayingReportStopsThePicture) {
    load("/media/hls/master.m3u8");
    ASSERT_TRUE(waitForReady());
    // The pause is given from inside the report, while the engine is still dealing with the change
    // to playing. It must not be overwritten by the rest of that step.
    delegate->onState = [this](const TechState& s) {
        if (s.is<TechState::Playing>()) tech->pause();
    };
    tech->play();
    ASSERT_TRUE(waitForState(TechState::paused()));
    delegate->onState = nullptr;
    // Gives a late change time to show up before the position is sampled. The second run then
    // proves that neither state nor position moves, hence the exact comparison.
    runFor(0.5);
    double at = tech->currentTime();
    runFor(1.2);
    EXPECT_EQ(tech->state(), TechState::paused()) << ::testing::PrintToString(delegate->lines);
    EXPECT_EQ(delegate->states.back(), TechState::paused()) << ::testing::PrintToString(delegate->lines);
    EXPECT_EQ(tech->currentTime(), at) << "the position stands still";
}

}  // namespace
}  // namespace zuvo
