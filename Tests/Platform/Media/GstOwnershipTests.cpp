#include "GstMediaTest.h"
#include "Platform/Media/Gst/GstRuntime.h"
#include "Platform/Media/PlayerLayer.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace zuvo::media::test {
namespace {

class GstOwnershipTests : public GstMediaTest {
protected:
    /// An HLS player playing the master whose accurate seek has just landed.
    std::shared_ptr<InspectablePlayer> hlsPlayerRightAfterALandedSeek() {
        auto player = InspectablePlayer::create(PlayerItem::create(media("hls/master.m3u8"), AssetContentType::hls));
        player->play();
        EXPECT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; }));
        letHlsBufferSettle();
        bool landed = false;
        player->seek(Time::fromSeconds(30), Time::zero(), Time::zero(), [&](bool finished) { landed = finished; });
        EXPECT_TRUE(waitFor([&] { return landed; }, 10)) << "the seek did not land";
        return landed ? player : nullptr;
    }
};

TEST_F(GstOwnershipTests, ReleasingAPlayerWhileFramesFlowStopsItsPipelineBeforeTheCallReturns) {
    for (auto [path, type] : {std::pair{"mp4/short.mp4", AssetContentType::file},
                              std::pair{"hls/v1/index.m3u8", AssetContentType::hls}}) {
        const auto mainThread = std::this_thread::get_id();
        std::thread::id playerGone, layerGone;
        auto player = InspectablePlayer::create(PlayerItem::create(media(path), type));
        player->onDestroy = [&] { playerGone = std::this_thread::get_id(); };
        auto layer = std::shared_ptr<PlayerLayer>(new PlayerLayer(), [&](PlayerLayer* l) {
            layerGone = std::this_thread::get_id();
            delete l;
        });
        layer->setPlayer(player);
        player->play();
        ASSERT_TRUE(waitFor([&] { return player->videoOutput()->frameCount() > 10; }, 5)) << path << ": no frames";
        auto playbin = player->playbin();
        ASSERT_TRUE(playbin) << path;

        player.reset();  // the layer holds the last reference now
        layer.reset();

        GstState state = GST_STATE_VOID_PENDING, pending = GST_STATE_VOID_PENDING;
        gst_element_get_state(playbin->pipeline(), &state, &pending, 0);
        EXPECT_EQ(state, GST_STATE_NULL) << path << ": still " << gst_element_state_get_name(state);
        EXPECT_EQ(pending, GST_STATE_VOID_PENDING) << path;
        EXPECT_EQ(layerGone, mainThread) << path;
        EXPECT_EQ(playerGone, mainThread) << path;
    }
}

TEST_F(GstOwnershipTests, APipelineReleasedBeforeItsFirstPrerollStopsOnlyOnceThatCame) {
    // hlsdemux2 crashes now and then when it is stopped while it reads its first playlist, as
    // a host loading one stream after another within milliseconds makes it do.
    auto player = InspectablePlayer::create(PlayerItem::create(media("hls/master.m3u8"), AssetContentType::hls));
    auto playbin = player->playbin();
    ASSERT_TRUE(playbin);
    ASSERT_FALSE(playbin->hasPrerolled());
    player.reset();
    EXPECT_TRUE(playbin->isSilenced());
    EXPECT_FALSE(playbin->isShutDown()) << "stopped in the middle of its first preroll";
    EXPECT_TRUE(waitFor([&] { return playbin->isShutDown(); }, 6)) << "never stopped";
}

TEST_F(GstOwnershipTests, AnHlsPipelineReplacedAsItsSeekLandsStopsOnlyOnceItsDownloadsSettled) {
    // Stopping hlsdemux2 cancels the fragment downloads that the landed seek has just restarted,
    // which now and then makes it abort the process, as a second seek would.
    auto player = hlsPlayerRightAfterALandedSeek();
    ASSERT_TRUE(player);
    auto playbin = player->playbin();
    player.reset();
    EXPECT_TRUE(playbin->isSilenced());
    EXPECT_FALSE(playbin->isShutDown()) << "stopped while the seek's downloads were starting";
    EXPECT_TRUE(waitFor([&] { return playbin->isShutDown(); }, 3)) << "never stopped";
}

TEST_F(GstOwnershipTests, AReplacedHlsPipelineStopsWhileTheControlQueueIsBusyWithAnotherPipeline) {
    // Its stop takes milliseconds; on the control queue it would hold up the next pipeline's
    // start, as a host switching streams or qualities makes one follow the other.
    // Released right after a landed seek, it stops once its downloads have settled.
    auto player = hlsPlayerRightAfterALandedSeek();
    ASSERT_TRUE(player);
    auto playbin = player->playbin();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    gst::controlQueue().async([released] { released.wait_for(std::chrono::seconds(10)); });
    player.reset();
    EXPECT_TRUE(waitFor([&] { return playbin->isShutDown(); }, 3)) << "the stop waited for the control queue";
    release.set_value();
    gst::controlQueue().sync([] {});
}

}  // namespace
}  // namespace zuvo::media::test
