/*
 * Loads asset keys over HTTP from the fixture's test server and checks the statuses, tracks,
 * durations and errors that come out. A test creates an Asset, asks for all four keys at once and
 * waits with waitFor until the completion has run, since the getters have their answers only then.
 * Some tests also put a Player on the asset, before or after the load, and count the server's
 * requests to show that both share one pipeline. The last ones cancel a load and expect its
 * completion at once.
 */
#include "GstMediaTest.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerLayer.h"

#include <gmock/gmock.h>

namespace zuvo::media::test {
namespace {

using ::testing::HasSubstr;

class GstAssetTests : public GstMediaTest {
protected:
    const std::vector<std::string> keys{Asset::keyPlayable, Asset::keyDuration, Asset::keyCommonMetadata,
                                        Asset::keyTracks};

    // Returns the asset whatever the outcome, because a failed load completes too; callers look at
    // the status of each key. The checks are EXPECTs, as a gtest ASSERT cannot be used in a
    // function that returns a value.
    std::shared_ptr<Asset> loaded(const std::string& path) {
        auto asset = Asset::create(media(path));
        int completions = 0;
        asset->loadValuesAsynchronously(keys, [&] { ++completions; });
        EXPECT_TRUE(waitFor([&] { return completions > 0; })) << path;
        // Leaves 50 ms for a surplus completion to show up: the wait above ends at the first one,
        // and the count must still be exactly 1.
        runFor(0.05);
        EXPECT_EQ(completions, 1) << path;
        return asset;
    }
};

TEST_F(GstAssetTests, ThePipelineAnswersTheKeys) {
    struct Case {
        const char* path;
        double duration;
        Size size;
    };
    for (auto c : {Case{"hls/v2/index.m3u8", 70, {1280, 720}}, Case{"mp4/short.mp4", 10, {320, 180}},
                   Case{"mp4/long.mp4", 301, {160, 90}}}) {
        auto asset = loaded(c.path);
        for (auto& key : keys) EXPECT_EQ(asset->statusOfValue(key).status, KeyValueStatus::loaded) << c.path << " " << key;
        EXPECT_TRUE(asset->isPlayable()) << c.path;
        EXPECT_NEAR(asset->duration().seconds(), c.duration, 0.05) << c.path;
        auto video = asset->tracks(MediaType::video);
        // An ASSERT, because video[0] is read next; a failure here ends the test, so the remaining
        // cases do not run.
        ASSERT_EQ(video.size(), 1u) << c.path;
        EXPECT_EQ(video[0].naturalSize, c.size) << c.path;
        EXPECT_NEAR(video[0].timeRange.end().seconds(), c.duration, 0.05) << c.path;
        EXPECT_EQ(asset->tracks(MediaType::audio).size(), 1u) << c.path;
    }
}

TEST_F(GstAssetTests, TheItemOfALoadedAssetPlaysFromThePipelineThatLoadedIt) {
    for (auto [path, type] : {std::pair{"hls/v1/index.m3u8", AssetContentType::hls},
                              std::pair{"mp4/short.mp4", AssetContentType::file}}) {
        auto asset = Asset::create(media(path), type);
        bool loaded = false;
        asset->loadValuesAsynchronously(keys, [&] { loaded = true; });
        ASSERT_TRUE(waitFor([&] { return loaded; })) << path;
        // Counted after the load and before the player exists, so that the last check of the loop
        // catches a second read. For HLS this covers the playlist alone, not its segments.
        auto requests = server->requests("/media/" + std::string(path)).size();
        EXPECT_GE(requests, 1u) << path;

        auto player = Player::create(PlayerItem::create(asset));
        auto layer = PlayerLayer::create(player);
        // Checked before the test waits for anything, so the picture must already be there when
        // the layer is made.
        EXPECT_TRUE(layer->isReadyForDisplay()) << path << ": the prerolled picture comes with the pipeline";
        runFor(0.01);
        EXPECT_EQ(player->currentItem()->status().value(), PlayerItemStatus::readyToPlay)
            << path << ": ready on the next turn, with no second preroll";
        player->play();
        ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > 0.5; }, 5)) << path;
        EXPECT_EQ(server->requests("/media/" + std::string(path)).size(), requests) << path << ": read by one pipeline";
    }
}

TEST_F(GstAssetTests, KeysLoadedWhileAPlayerHasTheAssetComeFromItsPipeline) {
    auto asset = Asset::create(media("hls/v2/index.m3u8"), AssetContentType::hls);
    auto player = Player::create(PlayerItem::create(asset));
    ASSERT_TRUE(waitFor([&] { return player->currentItem()->status().value() == PlayerItemStatus::readyToPlay; }));
    bool loaded = false;
    // The reverse order of the test above: the player is ready first, and the keys are asked for
    // afterwards.
    asset->loadValuesAsynchronously(keys, [&] { loaded = true; });
    ASSERT_TRUE(waitFor([&] { return loaded; }, 2));
    auto video = asset->tracks(MediaType::video);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].naturalSize, (Size{1280, 720}));
    EXPECT_NEAR(asset->duration().seconds(), 70, 0.05);
    EXPECT_EQ(server->requests("/media/hls/v2/index.m3u8").size(), 1u) << "no second pipeline read the playlist";
}

TEST_F(GstAssetTests, ALiveStreamHasNoEnd) {
    auto asset = loaded("live/v1/index.m3u8");
    EXPECT_TRUE(asset->isPlayable());
    // Indefinite is an answer of its own; a cancelled load leaves a duration that is not even
    // valid.
    EXPECT_TRUE(asset->duration().isIndefinite());
}

TEST_F(GstAssetTests, AMissingResourceOrOneThatIsNoMediaFailsEveryKeyWithItsReason) {
    // The answer is a success with a video content type, so this failure has to come from the 4096
    // bytes themselves, while the other path fails on its HTTP status.
    server->answer("/media/bad/notmedia.mp4", zuvo::test::HttpTestServer::Answer::ok(std::string(4096, 'x'), "video/mp4"));
    for (auto [path, reason] : {std::pair{"hls/missing.m3u8", "HTTP 404"}, std::pair{"bad/notmedia.mp4", "text file"}}) {
        auto asset = loaded(path);
        for (auto& key : keys) {
            auto status = asset->statusOfValue(key);
            EXPECT_EQ(status.status, KeyValueStatus::failed) << path << " " << key;
            ASSERT_NE(status.error, nullptr) << path << " " << key;
            EXPECT_THAT(status.error->description(), HasSubstr(reason)) << path << " " << key;
        }
        EXPECT_FALSE(asset->isPlayable()) << path;
    }
}

TEST_F(GstAssetTests, ACancelledLoadIsNotAnsweredLater) {
    auto asset = Asset::create(media("mp4/long.mp4"));
    int completions = 0;
    asset->loadValuesAsynchronously(keys, [&] { ++completions; });
    asset->cancelLoading();
    // No wait comes before this check: cancelLoading must run the completion before it returns.
    // The half second that follows would reveal a second call from the abandoned load.
    EXPECT_EQ(completions, 1);
    runFor(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(asset->statusOfValue(Asset::keyDuration).status, KeyValueStatus::cancelled);
    EXPECT_FALSE(asset->duration().isValid());
}

TEST_F(GstAssetTests, AStalledLoadHoldsUpNoOtherAndACancelEndsIt) {
    server->answer("/stall.m3u8", zuvo::test::HttpTestServer::Answer::ok("#EXTM3U\n").delayed(5));
    auto stalled = Asset::create(*Url::fromString(server->url("/stall.m3u8")));
    int stalledCompletions = 0;
    stalled->loadValuesAsynchronously(keys, [&] { ++stalledCompletions; });
    // Makes sure the first load is really hanging on the server before the second one starts. The
    // answer is held back for 5 s, longer than the 2 s the other asset gets.
    ASSERT_TRUE(server->waitForRequests("/stall.m3u8", 1, 5));

    auto other = Asset::create(media("mp4/short.mp4"));
    bool otherLoaded = false;
    other->loadValuesAsynchronously(keys, [&] { otherLoaded = true; });
    ASSERT_TRUE(waitFor([&] { return otherLoaded; }, 2)) << "the stalled load held up another asset";
    EXPECT_TRUE(other->isPlayable());
    EXPECT_EQ(stalledCompletions, 0);

    stalled->cancelLoading();
    EXPECT_EQ(stalledCompletions, 1);
    EXPECT_EQ(stalled->statusOfValue(Asset::keyPlayable).status, KeyValueStatus::cancelled);
}

}  // namespace
}  // namespace zuvo::media::test
