#pragma once

#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/RunLoop.h"
#include "Platform/Media/Gst/GstPlayerBackend.h"
#include "Platform/Media/MediaBackend.h"
#include "Platform/Media/Player.h"
#include "Core/Url/Url.h"
#include "GstSanitizerSkip.h"
#include "Support/HttpTestServer.h"
#include "Support/SampleMedia.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>


namespace zuvo::media::test {

/// A player whose GStreamer half the test can look into.
class InspectablePlayer : public Player {
public:
    static std::shared_ptr<InspectablePlayer> create(std::shared_ptr<PlayerItem> item) {
        auto player = std::shared_ptr<InspectablePlayer>(new InspectablePlayer());
        player->replaceCurrentItem(std::move(item));
        return player;
    }
    ~InspectablePlayer() override {
        if (onDestroy) onDestroy();
    }
    /// The pipeline of the current item; null before an item or after a failure released it.
    std::shared_ptr<gst::Playbin> playbin() { return dynamic_cast<gst::GstPlayerBackend&>(backend()).playbin(); }

    /// Runs in the destructor, on the thread that lets the player go.
    std::function<void()> onDestroy;

protected:
    InspectablePlayer() = default;
};

/// Real playback: the GStreamer backend, a wall-clock main loop driven by the test, and the
/// sample media served by a local HTTP server on an ephemeral port.
class GstMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
        loop = std::make_shared<dispatch::RunLoop>();
        dispatch::MainQueue::install(loop);
        MediaBackend::install(nullptr);
        server = std::make_unique<zuvo::test::HttpTestServer>();
        server->serveDirectory("/media", zuvo::test::sampleMediaDir());
    }

    void TearDown() override {
        if (!loop) return;
        // Let released pipelines stop on the control queue before the next test.
        loop->runFor(0.05);
        server.reset();
        dispatch::MainQueue::install(nullptr);
    }

    /// Runs the main loop until `done` holds; false after `seconds` of wall time.
    bool waitFor(const std::function<bool()>& done, double seconds = 10) { return loop->runUntil(done, seconds); }
    void runFor(double seconds) { loop->runFor(seconds); }

    /// GStreamer 1.22's hlsdemux2 can fail an assertion (or crash in libsoup) when a flushing seek
    /// cancels a fragment download in flight and the stream restarts at once; it happens with a
    /// bare playbin3 too. Tests that seek HLS let the demuxer finish buffering first.
    void letHlsBufferSettle() { runFor(0.4); }

    Url media(const std::string& path) const { return *Url::fromString(server->url("/media/" + path)); }

    /// What a player is doing, for the message of a wait that ran out.
    static std::string playbackState(const Player& player) {
        std::string text = toString(player.timeControlStatus().value());
        if (auto reason = player.reasonForWaitingToPlay()) text += std::string(" (") + toString(*reason) + ")";
        text += " at " + std::to_string(player.currentTime().seconds()) + " s";
        if (const auto& item = player.currentItem()) {
            text += std::string(", item ") + toString(item->status().value());
            text += item->isPlaybackLikelyToKeepUp().value() ? ", likely to keep up" : ", not likely to keep up";
            for (const auto& range : item->loadedTimeRanges().value()) {
                text += ", loaded to " + std::to_string(range.end().seconds()) + " s";
            }
        }
        return text;
    }

    std::shared_ptr<dispatch::RunLoop> loop;
    std::unique_ptr<zuvo::test::HttpTestServer> server;
};

}  // namespace zuvo::media::test
