#include "GstMediaTest.h"
#include "SlidingLiveWindow.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/Player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace zuvo::media::test {
namespace {

using Answer = zuvo::test::HttpTestServer::Answer;

class GstLiveTests : public GstMediaTest {
protected:
    std::shared_ptr<Player> playLive(int firstFragment) {
        window = std::make_shared<zuvo::test::SlidingLiveWindow>(firstFragment);
        server->answer("/live/index.m3u8", [w = window] {
            return Answer::ok(w->playlist(), "application/vnd.apple.mpegurl");
        });
        auto player = Player::create(*Url::fromString(server->url("/live/index.m3u8")));
        player->play();
        EXPECT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; }))
            << "the live stream never played";
        return player;
    }

    // An empty result means that no answer came within 3 s, and false that the seek was refused.
    // Keeping the two apart lets a test tell a hang from a refusal.
    std::optional<bool> seekAndWait(Player& player, double seconds) {
        std::optional<bool> result;
        player.seek(Time::fromSeconds(seconds), Time::zero(), Time::zero(), [&](bool f) { result = f; });
        waitFor([&] { return result.has_value(); }, 3);
        return result;
    }

    /// Waits for playback to run dry, then for the item to fail; the seconds in between.
    std::optional<double> secondsFromRunningDryToFailure(Player& player, double ceiling) {
        EXPECT_TRUE(waitFor([&] { return player.timeControlStatus().value() != TimeControlStatus::playing; }, 20))
            << "the picture froze with the player still playing";
        auto dry = std::chrono::steady_clock::now();
        auto item = player.currentItem();
        // Waiting first, as for any stall: the failure comes only once the playlist stood still.
        EXPECT_EQ(player.timeControlStatus().value(), TimeControlStatus::waitingToPlayAtSpecifiedRate);
        EXPECT_EQ(player.reasonForWaitingToPlay(), WaitingReason::toMinimizeStalls);
        EXPECT_FALSE(item->isPlaybackLikelyToKeepUp().value());
        EXPECT_EQ(item->status().value(), PlayerItemStatus::readyToPlay) << "failed as soon as playback ran dry";
        if (!waitFor([&] { return item->status().value() == PlayerItemStatus::failed; }, ceiling)) return std::nullopt;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - dry).count();
    }

    static void expectLivePlaylistTimeOut(const PlayerItem& item) {
        auto error = std::dynamic_pointer_cast<const MediaError>(item.error().value());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code(), MediaError::Code::timedOut) << error->description();
        EXPECT_NE(error->message().find("live playlist"), std::string::npos) << error->description();
    }

    std::shared_ptr<zuvo::test::SlidingLiveWindow> window;
};

TEST_F(GstLiveTests, ASlidingWindowHasNoDurationAndCountsFromTheFirstPlaylistsFirstFragment) {
    // The fragments from 20 s on carry their own timestamps, 20 s and up.
    auto player = playLive(10);
    auto item = player->currentItem();
    EXPECT_TRUE(item->duration().isIndefinite());
    // Fragment 10 starts at 20 s by its own timestamps, so a position taken straight from the
    // media would be 20 or more and break the upper bound of 10.
    double first = player->currentTime().seconds();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 10) << "not counted from the first playlist's first fragment";
    // Playing 2.5 s takes longer than one 2-second step of the window, so the playlist has changed
    // at least once by the time the duration is checked again.
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > first + 2.5; }, 6)) << "playback stalled";
    EXPECT_TRUE(item->duration().isIndefinite()) << "a duration appeared while the window slid";
    EXPECT_EQ(item->status().value(), PlayerItemStatus::readyToPlay);
}

TEST_F(GstLiveTests, SeeksOutsideTheWindowAnswerFalseAndPlaybackGoesOn) {
    auto player = playLive(10);
    // Two refusals in a row also show that the first one leaves the player able to answer another
    // seek.
    for (double target : {1000.0, 500.0}) {
        auto result = seekAndWait(*player, target);
        ASSERT_TRUE(result.has_value()) << "the seek to " << target << " hung";
        EXPECT_FALSE(*result) << target;
    }
    double after = player->currentTime().seconds();
    EXPECT_LT(after, 20) << "the position took the refused target";
    EXPECT_TRUE(waitFor([&] { return player->currentTime().seconds() > after + 1; }, 4)) << "playback did not go on";
}

// A playlist that stands still for 3.5 target durations once playback has run dry fails the
// item; the target duration (2 s) is learnt from the window's moves, so a window that moved
// once before it froze fails 7 s after running dry.
TEST_F(GstLiveTests, AWindowThatFreezesFailsTheItemOnceItStoodStillForThreeAndAHalfTargetDurations) {
    auto player = playLive(10);
    auto moved = player->currentTime().seconds();
    // The window has moved at least twice by the time more than two fragments played.
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > moved + 4.5; }, 10)) << "playback stalled";
    window->freeze();
    auto waited = secondsFromRunningDryToFailure(*player, 30);
    ASSERT_TRUE(waited.has_value()) << "the item did not fail; status " << int(player->timeControlStatus().value());
    std::printf("a frozen window failed %.1f s after playback ran dry\n", *waited);
    EXPECT_GE(*waited, 6.0) << "failed before the playlist stood still for 3.5 target durations";
    expectLivePlaylistTimeOut(*player->currentItem());
}

// The sample's live playlist never changes: no move to learn the target duration from, so a
// 6 s one is assumed (21 s).
TEST_F(GstLiveTests, ALivePlaylistThatNeverChangesFailsTheItemAfterTheAssumedTargetDurations) {
    auto player = Player::create(media("live/v0/index.m3u8"));
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; }));
    auto waited = secondsFromRunningDryToFailure(*player, 40);
    ASSERT_TRUE(waited.has_value()) << "the item did not fail";
    std::printf("the never-changing live playlist failed %.1f s after playback ran dry\n", *waited);
    EXPECT_GE(*waited, 18.0) << "failed before the playlist stood still for 3.5 assumed target durations";
    expectLivePlaylistTimeOut(*player->currentItem());
}

TEST_F(GstLiveTests, AWindowThatResumesInTimePlaysOn) {
    auto player = playLive(10);
    auto moved = player->currentTime().seconds();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > moved + 2.5; }, 8)) << "playback stalled";
    window->freeze();
    ASSERT_TRUE(waitFor([&] { return player->timeControlStatus().value() != TimeControlStatus::playing; }, 20))
        << "the picture froze with the player still playing";
    runFor(2);  // well within the 7 s the frozen playlist is given
    window->resume();
    double resumedAt = player->currentTime().seconds();
    auto item = player->currentItem();
    // Three more fragments (6 s) come at the pace of the live edge; playback follows them.
    EXPECT_TRUE(waitFor([&] {
        return item->status().value() == PlayerItemStatus::failed || player->currentTime().seconds() > resumedAt + 4;
    }, 20)) << "playback did not go on after the playlist resumed";
    EXPECT_EQ(item->status().value(), PlayerItemStatus::readyToPlay)
        << (item->error().value() ? item->error().value()->description() : "");
}

TEST_F(GstLiveTests, TheLiveSampleRefusesSeeksOutsideItsWindow) {
    auto player = Player::create(media("live/v0/index.m3u8"));
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; }));
    EXPECT_TRUE(player->currentItem()->duration().isIndefinite());
    // The target lies far outside any window, and the playlist never changes here, so the refusal
    // does not depend on the window sliding.
    auto result = seekAndWait(*player, 5000);
    ASSERT_TRUE(result.has_value()) << "the seek hung";
    EXPECT_FALSE(*result);
}

}  // namespace
}  // namespace zuvo::media::test
