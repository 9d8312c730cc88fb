/*
 * Plays live HLS streams and checks their duration, position, seeks and stalls. One stream has a
 * playlist that is written anew for each request from the wall time passed, the other is a sample
 * playlist that stays the same. The test and the server's answer callback share the sliding
 * window: the callback renders it, and the test can freeze it to imitate a broadcast that stops
 * updating.
 */
#include "GstMediaTest.h"
#include "Platform/Media/Player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace zuvo::media::test {
namespace {

using Answer = zuvo::test::HttpTestServer::Answer;

/// A live playlist over the sample's 2-second fragments: a window of five that slides by one
/// every 2 s of wall time, starting at fragment `first`, until it is frozen.
class SlidingWindow {
public:
    explicit SlidingWindow(int first) : first_(first), start_(std::chrono::steady_clock::now()) {}

    // With first at 10 and 5 s gone, the sequence is 10 + 2 = 12 and the window lists seg012 to
    // seg016. There is no end tag, which is what makes a client treat the playlist as live and
    // load it again. Nothing here checks that a fragment exists, so a test must end before the
    // window slides past the sample's last one.
    std::string playlist() const {
        // The value is loaded twice, which is fine because a frozen window never goes back to -1.
        int sequence = frozenAt_ >= 0 ? frozenAt_.load() : current();
        std::string text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:" +
                           std::to_string(sequence) + "\n";
        for (int i = sequence; i < sequence + 5; ++i) {
            char line[64];
            // The paths are absolute because the playlist is served under /live and the fragments
            // under /media. Padding to three digits matches the sample's file names, and a line of
            // about 42 characters fits the buffer.
            std::snprintf(line, sizeof line, "#EXTINF:2.000000,\n/media/hls/v0/seg%03d.ts\n", i);
            text += line;
        }
        return text;
    }

    /// The playlist stops changing from now on.
    void freeze() { frozenAt_ = current(); }

private:
    // The cast drops the fraction, so the window moves in whole steps: 3.9 s after the start it
    // has moved by one. The steady clock never runs backwards, so the media sequence never
    // decreases, as HLS demands.
    int current() const {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        return first_ + static_cast<int>(elapsed / 2);
    }

    int first_;
    std::chrono::steady_clock::time_point start_;
    // A value of -1 means the window still slides, so the first fragment's number must not be
    // negative.
    std::atomic<int> frozenAt_{-1};
};

class GstLiveTests : public GstMediaTest {
protected:
    // The failed wait is an EXPECT because GoogleTest's ASSERT macros cannot be used in a function
    // that returns a value. The caller gets the player even if it never played.
    std::shared_ptr<Player> playLive(int firstFragment) {
        window = std::make_shared<SlidingWindow>(firstFragment);
        // The callback holds its own reference to the window and renders the playlist at each
        // request, so a freeze shows up at the next reload.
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

    std::shared_ptr<SlidingWindow> window;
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

TEST_F(GstLiveTests, APlaylistThatStopsUpdatingIsReportedAsWaiting) {
    // A window that froze after playback began, and the sample's live playlist, which never changes.
    for (bool sample : {false, true}) {
        std::shared_ptr<Player> player;
        if (sample) {
            player = Player::create(media("live/v0/index.m3u8"));
            player->play();
        } else {
            player = playLive(10);
            // The fragments already listed stay available, so playback goes on until they are used
            // up and only then stalls.
            window->freeze();
        }
        ASSERT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; }))
            << sample;
        // The five listed fragments hold 10 s of media, so 20 s are enough for playback to run
        // dry.
        ASSERT_TRUE(waitFor([&] { return player->timeControlStatus().value() != TimeControlStatus::playing; }, 20))
            << "the picture froze with the player still playing; sample " << sample;
        // Running dry must look like a stall: not paused, which would mean that someone stopped
        // it, and not failed, because the playlist could still grow.
        EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::waitingToPlayAtSpecifiedRate) << sample;
        EXPECT_EQ(player->reasonForWaitingToPlay(), WaitingReason::toMinimizeStalls) << sample;
        EXPECT_FALSE(player->currentItem()->isPlaybackLikelyToKeepUp().value()) << sample;
        EXPECT_EQ(player->currentItem()->status().value(), PlayerItemStatus::readyToPlay) << "waiting, not failed";
    }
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
