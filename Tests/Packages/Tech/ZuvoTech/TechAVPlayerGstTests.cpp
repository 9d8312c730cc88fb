/*
 * Checks on real GStreamer playback, with an HLS playlist and an MP4 file, that a newer seek
 * replaces the pending one and that the player lands on the latest target.
 */
#include "Packages/Tech/ZuvoTech/TechAVPlayer.h"
#include "Platform/Media/GstMediaTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace zuvo {
namespace {

using media::Time;

class TechAVPlayerGstTests : public media::test::GstMediaTest {};

TEST_F(TechAVPlayerGstTests, ChaseSeekingOnGStreamer) {
    for (auto path : {"hls/v1/index.m3u8", "mp4/long.mp4"}) {
        auto player = TechAVPlayer::create(media(path));
        ASSERT_TRUE(waitFor([&] { return player->currentItem()->status().value() == media::PlayerItemStatus::readyToPlay; }))
            << path;
        letHlsBufferSettle();
        // Empty means the completion has not run yet, which differs from a seek that completed
        // with false.
        std::optional<bool> first, second, third;
        player->seek(Time::fromSeconds(21.5), [&](bool f) { first = f; });
        player->seek(Time::fromSeconds(33.3), [&](bool f) { second = f; });
        // Checked with no wait in between, so the second `seek` call itself must complete the
        // first request.
        EXPECT_EQ(first, false) << path << ": the replaced request completes at once";
        ASSERT_TRUE(waitFor([&] { return second.has_value(); })) << path;
        EXPECT_EQ(second, true) << path;
        EXPECT_NEAR(player->currentTime().seconds(), 33.3, 0.11) << path << ": the newest target landed";

        letHlsBufferSettle();
        player->seek(Time::fromSeconds(12.6), [&](bool f) { third = f; });
        ASSERT_TRUE(waitFor([&] { return third.has_value(); })) << path;
        EXPECT_EQ(third, true) << path;
        // After landing, no chase target may remain pending.
        EXPECT_FALSE(player->chaseTime.has_value());
        EXPECT_NEAR(player->currentTime().seconds(), 12.6, 0.11) << path;
    }
}

}  // namespace
}  // namespace zuvo
