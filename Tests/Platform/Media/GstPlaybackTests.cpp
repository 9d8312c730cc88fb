/*
 * Plays sample media through the real GStreamer pipelines and checks what a user of the player
 * sees, from readiness, buffering and seeks to failures, looping, frames and audio interruptions.
 * A typical test makes a player, waits for its item to leave the unknown status, acts on it, then
 * turns the main loop with waitFor or runFor so that callbacks and published values can arrive.
 * Waits end on a condition and are bounded in wall time; a short runFor after one gives an
 * unwanted second event time to show up. The order of steps counts: observers go in before the
 * action they watch, and HLS tests let the buffer settle before they seek.
 */
#include "Core/Notifications/NotificationCenter.h"
#include "Core/Notifications/NotificationNames.h"
#include "GstMediaTest.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerLayer.h"
#include "Platform/Media/PlayerLooper.h"
#include "Platform/Media/QueuePlayer.h"

#include <gmock/gmock.h>
#include <gst/gst.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace zuvo::media::test {
namespace {

using ::testing::HasSubstr;

class GstPlaybackTests : public GstMediaTest {
protected:
    // Waits for the status to leave unknown rather than to become ready, so an item that fails
    // ends the wait at once and its error goes into the message. ASSERT macros need a function
    // returning void, so failures are recorded with EXPECT and the player is returned even then.
    std::shared_ptr<Player> readyPlayer(const std::string& path) {
        auto player = Player::create(media(path));
        EXPECT_TRUE(waitFor([&] { return player->currentItem()->status().value() != PlayerItemStatus::unknown; }))
            << path << " never became ready";
        auto error = player->currentItem()->error().value();
        EXPECT_EQ(player->currentItem()->status().value(), PlayerItemStatus::readyToPlay)
            << path << (error ? ": " + error->description() : std::string());
        return player;
    }

    // Seeks with zero tolerance on both sides. True needs both a completion within the wait and
    // finished being true; a seek that was superseded or refused gives false, just as a timeout
    // does. When given, completions goes up on each call of the callback, so a test can tell one
    // answer from two.
    bool seekAndWait(Player& player, double seconds, int* completions = nullptr) {
        std::optional<bool> result;
        player.seek(Time::fromSeconds(seconds), Time::zero(), Time::zero(), [&, completions](bool finished) {
            // An empty optional means no answer yet, which keeps "not called" apart from "called
            // with false".
            result = finished;
            if (completions) ++*completions;
        });
        return waitFor([&] { return result.has_value(); }) && *result;
    }

    double position(const Player& player) const { return player.currentTime().seconds(); }
};

// Covers both pipeline kinds: the HLS variant states its length in its playlist, the MP4 in its
// container.
TEST_F(GstPlaybackTests, AnHlsVariantAndTheMp4BecomeReadyWithTheirDurations) {
    for (auto [path, duration] : {std::pair{"hls/v1/index.m3u8", 70.0}, std::pair{"mp4/short.mp4", 10.0}}) {
        auto player = readyPlayer(path);
        EXPECT_NEAR(player->currentItem()->duration().seconds(), duration, 0.05) << path;
        EXPECT_EQ(player->status().value(), PlayerStatus::readyToPlay);
    }
}

TEST_F(GstPlaybackTests, TheCallersContentTypeChoosesThePipelineWhateverTheUrl) {
    // A media playlist at a path without a playlist extension, its segments named absolutely.
    std::ifstream file(zuvo::test::samplePath("hls/v1/index.m3u8"));
    std::stringstream playlist;
    for (std::string line; std::getline(file, line);) {
        // Lines that begin with "seg" are segment names. They are relative in the sample, and from
        // /stream/v1 they would resolve below /stream/, where nothing is served; tags and other
        // lines pass through unchanged.
        playlist << (line.rfind("seg", 0) == 0 ? server->url("/media/hls/v1/" + line) : line) << "\n";
    }
    server->answer("/stream/v1", zuvo::test::HttpTestServer::Answer::ok(playlist.str(), "application/vnd.apple.mpegurl"));
    using Element = gst::Playbin::Element;
    struct Case {
        std::string url;
        AssetContentType type;
        Element element;
        double duration;  // 0: the case only checks the element
    };
    // The first two cases share one URL and differ only in the type: hls gives playbin3,
    // unspecified gives playbin because the path has no playlist extension. In the third the .m3u8
    // path alone is enough to give playbin3.
    for (const auto& c : {Case{server->url("/stream/v1"), AssetContentType::hls, Element::playbin3, 70},
                          Case{server->url("/stream/v1"), AssetContentType::unspecified, Element::playbin, 0},
                          Case{server->url("/media/hls/v1/index.m3u8"), AssetContentType::unspecified, Element::playbin3, 70},
                          Case{server->url("/media/mp4/short.mp4"), AssetContentType::file, Element::playbin, 10}}) {
        auto player = InspectablePlayer::create(PlayerItem::create(*Url::fromString(c.url), c.type));
        // The pipeline exists as soon as create returns, since create sets the item, so the choice
        // of element can be checked without running the loop.
        ASSERT_TRUE(player->playbin()) << c.url;
        EXPECT_EQ(player->playbin()->element(), c.element) << c.url;
        // Without a stated type the extensionless playlist goes to plain playbin; whether that
        // plays is not part of this test.
        if (c.duration == 0) continue;
        ASSERT_TRUE(waitFor([&] { return player->currentItem()->status().value() != PlayerItemStatus::unknown; }))
            << c.url;
        EXPECT_EQ(player->currentItem()->status().value(), PlayerItemStatus::readyToPlay) << c.url;
        EXPECT_NEAR(player->currentItem()->duration().seconds(), c.duration, 0.05) << c.url;
    }
}

TEST_F(GstPlaybackTests, LiveStreamsHaveAnIndefiniteDuration) {
    auto player = readyPlayer("live/v0/index.m3u8");
    EXPECT_TRUE(player->currentItem()->duration().isIndefinite());
}

TEST_F(GstPlaybackTests, LikelyToKeepUpAndBufferedRangesArrive) {
    for (auto path : {"hls/v2/index.m3u8", "mp4/long.mp4"}) {
        auto player = readyPlayer(path);
        auto item = player->currentItem();
        // Keeps each published value. The wait below calls ranges.back() straight away, so it
        // relies on the subscription delivering the current value at once, even if that value is
        // an empty list.
        std::vector<std::vector<TimeRange>> ranges;
        auto sub = item->loadedTimeRanges().sink([&](const auto& r) { ranges.push_back(r); });
        // Checked before play: a ready item that is still paused must already count as likely to
        // keep up.
        EXPECT_TRUE(item->isPlaybackLikelyToKeepUp().value()) << path;
        player->play();
        EXPECT_TRUE(waitFor([&] { return !ranges.back().empty() && ranges.back()[0].end().seconds() > 4; }, 5))
            << path << ": no buffered range beyond 4 s";
        const auto& last = ranges.back();
        // The last range may not reach past the duration; 1e-6 s only absorbs rounding in the
        // conversion to seconds.
        EXPECT_LE(last.back().end().seconds(), item->duration().seconds() + 1e-6) << path;
        EXPECT_GE(last.front().start.seconds(), 0) << path;
    }
}

TEST_F(GstPlaybackTests, AFileDownloadedWholeKeepsUpWhateverTheLastBufferingReportSaid) {
    // The download buffer sometimes ends a file's download with a report below 100 % and, the
    // pipeline being paused, none after it; an item waiting for one never became likely to keep up.
    auto player = InspectablePlayer::create(PlayerItem::create(media("mp4/short.mp4"), AssetContentType::file));
    auto item = player->currentItem();
    auto playbin = player->playbin();
    // Both conditions must hold before the report is posted. Posted earlier, a 40 % report would
    // describe a download still going on, and the item would be right to stop being likely to keep
    // up.
    ASSERT_TRUE(waitFor([&] { return item->isPlaybackLikelyToKeepUp().value() && playbin->isDownloadedWhole(); }));

    GstElement* pipeline = playbin->pipeline();
    // Stands for the late report, posted by hand so that the test does not depend on the download
    // buffer happening to send one.
    gst_element_post_message(pipeline, gst_message_new_buffering(GST_OBJECT(pipeline), 40));
    // The bus hands the report over as it is posted: the main queue has it before this marker.
    bool handled = false;
    dispatch::mainQueue().async([&] { handled = true; });
    ASSERT_TRUE(waitFor([&] { return handled; }));
    EXPECT_TRUE(item->isPlaybackLikelyToKeepUp().value());

    // The stale report must not hold back the start either: a player that took it seriously would
    // stay waiting instead of reaching playing.
    player->play();
    EXPECT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; }, 5));
}

TEST_F(GstPlaybackTests, AnHlsStreamArrivingFasterThanItPlaysKeepsUpBeforeTheDemuxerHoldsItsWholeTarget) {
    // The first variant (640x360) carries about 70 kB of media a second. hlsdemux2 reports
    // buffering until its target is held: about 2.3 s ahead of the position in the item's
    // loaded range.
    struct Case {
        const char* name;
        std::size_t bytesPerSecond;
        bool keepsUp;
    };
    // Against 70 kB of media a second, 140000 bytes bring in about 2 s of media per second of wall
    // time and 35000 bring in about 0.5 s.
    const Case cases[] = {{"twice as fast as it plays", 140000, true}, {"half as fast", 35000, false}};
    for (const auto& c : cases) {
        // Set before the player is made, so that the first requests are throttled as well.
        server->throttle(c.bytesPerSecond);
        auto player = Player::create(media("hls/v0/index.m3u8"));
        auto item = player->currentItem();
        // Holds the end of the loaded range at the first moment the item is likely to keep up, and
        // is not overwritten by later changes. It stays empty as long as that never happens.
        std::optional<double> bufferedWhenLikely;
        auto sub = item->isPlaybackLikelyToKeepUp().sink([&](bool likely) {
            auto ranges = item->loadedTimeRanges().value();
            if (likely && !bufferedWhenLikely) bufferedWhenLikely = ranges.empty() ? 0 : ranges.back().end().seconds();
        });
        ASSERT_TRUE(waitFor([&] { return item->status().value() == PlayerItemStatus::readyToPlay; })) << c.name;
        if (c.keepsUp) {
            ASSERT_TRUE(waitFor([&] { return bufferedWhenLikely.has_value(); }, 5)) << c.name;
            // The bound of 1.75 s lies well below the 2.3 s at which the demuxer itself would
            // report its target as held, so passing it shows that the download speed was taken
            // into account.
            EXPECT_LT(*bufferedWhenLikely, 1.75) << c.name << ": waited for the demuxer's whole target";
        } else {
            // In 3 s the slow case receives about 105 kB, some 1.5 s of media, which is still
            // short of the demuxer's target.
            runFor(3);
            // The message dereferences the optional, which works because gtest evaluates it only
            // when the expectation fails, and then there is a value.
            EXPECT_FALSE(bufferedWhenLikely.has_value()) << c.name << ": likely at " << *bufferedWhenLikely << " s";
        }
    }
    server->throttle(0);
}

TEST_F(GstPlaybackTests, AShortStreamLoadedAgainRightAfterThePlayerBeforeWasReleasedPlaysOn) {
    // From the second load on, hlsdemux2 may download the whole 6.6 s stream at once and report
    // its buffering a single time, at 100 %, before its tracks are active; the player waited for
    // a report for ever at 0.2 s.
    for (int load = 1; load <= 4; ++load) {
        // Declared inside the loop, so each player is released at the end of its pass and the next
        // load follows at once. The first pass is the plain case, the other three are loads right
        // after a release.
        auto player = Player::create(media("hls-short/index.m3u8"));
        player->play();
        // The position has to pass 1.0 s, well beyond the 0.2 s where playback used to stop.
        ASSERT_TRUE(waitFor([&] { return position(*player) > 1.0; }, 10))
            << "load " << load << ": " << playbackState(*player);
        EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::playing) << "load " << load;
    }
}

TEST_F(GstPlaybackTests, ASeekIntoAShortStreamHeldWholePlaysOn) {
    // The stream is downloaded whole before each seek, and downloaded again from the target at
    // once: hlsdemux2 may end all its tracks without a buffering report, its levels then reading
    // nothing.
    for (double target : {1.0, 3.0, 5.0}) {
        auto player = readyPlayer("hls-short/index.m3u8");
        // Here the pause also gives the short stream time to arrive whole, which is the state the
        // seek has to start from.
        letHlsBufferSettle();
        ASSERT_TRUE(seekAndWait(*player, target)) << target;
        player->play();
        // Half a second beyond the target shows that playback moves on and did not merely land
        // there. The last case needs 5.5 s, still inside the 6.6 s stream.
        ASSERT_TRUE(waitFor([&] { return position(*player) > target + 0.5; }, 10))
            << "from " << target << ": " << playbackState(*player);
    }
}

TEST_F(GstPlaybackTests, TheTimeObserverTicksOnceASecond) {
    auto player = readyPlayer("mp4/short.mp4");
    std::vector<std::pair<double, double>> ticks;  // (media time, wall time)
    auto start = std::chrono::steady_clock::now();
    auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    player->addPeriodicTimeObserver(Time(1000, 1000), [&](Time t) { ticks.emplace_back(t.seconds(), wall()); });
    player->play();
    // Four ticks stand for media times 0, 1, 2 and 3 s, so about 3 s of playback; the limit of 6 s
    // leaves room for a slow start.
    ASSERT_TRUE(waitFor([&] { return ticks.size() >= 4; }, 6));
    // The first run is the start of playback at 0, then one per second.
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i].first, double(i), 0.1) << "tick " << i;
        if (i > 0) {
            // Compares neighbouring ticks, so the time between taking the start and the first tick
            // does not count.
            EXPECT_NEAR(ticks[i].second - ticks[i - 1].second, 1.0, 0.15) << "tick " << i;
        }
    }
}

TEST_F(GstPlaybackTests, TheTimeObserverRunsAtTheStopOfAStreamThatEndsBetweenTwoSeconds) {
    for (auto [path, length] : {std::pair{"mp4/fraction.mp4", 5.6}, std::pair{"hls-short/index.m3u8", 6.6}}) {
        auto player = readyPlayer(path);
        player->setActionAtItemEnd(ActionAtItemEnd::pause);
        letHlsBufferSettle();
        std::vector<double> ticks;
        // Added after the player is ready and settled but before the seek, so that the first tick
        // recorded is the seek's landing.
        auto token = player->addPeriodicTimeObserver(Time(1000, 1000), [&](Time t) { ticks.push_back(t.seconds()); });
        // For the 5.6 s file this is 3.5 s, so the ticks run 3.5 (landing), 3.5 (start), 4, 5 and
        // 5.6. Starting 2.1 s before the end puts two whole seconds on the way.
        double from = length - 2.1;
        ASSERT_TRUE(seekAndWait(*player, from)) << path;
        player->play();
        // With the pause action set, a rate of 0 is the sign that the end was reached.
        ASSERT_TRUE(waitFor([&] { return player->rate() == 0; }, 5)) << path << ": the end was not seen";
        runFor(0.1);
        // The landing, the start, the two whole seconds on the way and the stop at the end.
        ASSERT_GE(ticks.size(), 4u) << path;
        EXPECT_NEAR(ticks.front(), from, 0.05) << path << ": the seek's landing";
        EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end())) << path;
        // The last entry but one must be the last whole second, 5 for a length of 5.6, so no
        // further tick may come between it and the stop.
        EXPECT_NEAR(ticks[ticks.size() - 2], std::floor(length), 0.05) << path << ": the last whole second";
        EXPECT_NEAR(ticks.back(), length, 0.05) << path << ": the stop carries the stream's length";
        player->removeTimeObserver(token);
    }
}

TEST_F(GstPlaybackTests, AnAccurateSeekCompletesOnceAndLandsWhereAsked) {
    for (auto [path, target] : {std::pair{"hls/v1/index.m3u8", 23.5}, std::pair{"mp4/short.mp4", 6.28}}) {
        auto player = readyPlayer(path);
        auto layer = PlayerLayer::create(player);
        letHlsBufferSettle();
        int completions = 0;
        ASSERT_TRUE(seekAndWait(*player, target, &completions)) << path;
        // The wait ended at the first completion; a second one would arrive in this time and raise
        // the count to 2.
        runFor(0.3);
        EXPECT_EQ(completions, 1) << path;
        EXPECT_NEAR(position(*player), target, 0.045) << path;
        // The clock and the picture are checked separately, because the frame may reach the layer
        // after the seek has completed. Until a first frame is there, latestFrame is null.
        ASSERT_TRUE(waitFor([&] {
            auto frame = layer->latestFrame();
            return frame && std::fabs(frame->presentationTime.seconds() - target) < 0.045;
        }, 3)) << path << ": the frame shown is not the one at the target";
    }
}

TEST_F(GstPlaybackTests, BackToBackSeeksAnswerTheNewestOnly) {
    // A file: back-to-back flushing seeks on HLS trip hlsdemux2 (see letHlsBufferSettle).
    auto player = readyPlayer("mp4/long.mp4");
    std::vector<std::pair<int, bool>> results;
    player->seek(Time::fromSeconds(10), Time::zero(), Time::zero(), [&](bool f) { results.emplace_back(1, f); });
    // Issued without turning the loop in between, so the first seek is still open when the second
    // replaces it.
    player->seek(Time::fromSeconds(40), Time::zero(), Time::zero(), [&](bool f) { results.emplace_back(2, f); });
    ASSERT_TRUE(waitFor([&] { return results.size() == 2; }));
    runFor(0.3);
    // Comparing the whole list fixes the order as well: the replaced seek is answered false first,
    // then the newest true, and neither twice.
    EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_NEAR(position(*player), 40, 0.11) << "the file has 10 frames a second";
}

TEST_F(GstPlaybackTests, RateTwoPlaysTwiceAsFast) {
    for (auto path : {"hls/v0/index.m3u8", "mp4/long.mp4"}) {
        auto player = readyPlayer(path);
        letHlsBufferSettle();  // the rate change on playbin3 is a flushing seek
        player->setRate(2.0f);
        // Measuring starts only once the player is playing, so buffering and the rate change do
        // not lower the ratio.
        ASSERT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; })) << path;
        double media0 = position(*player);
        auto wall0 = std::chrono::steady_clock::now();
        runFor(1.5);
        // The elapsed time is measured, as runFor may take longer than asked. For 1.5 s of wall
        // time the position should advance by about 3 s.
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        EXPECT_NEAR((position(*player) - media0) / wall, 2.0, 0.2) << path;
    }
}

TEST_F(GstPlaybackTests, TheEndOfTheStreamPausesThePlayerAtTheDuration) {
    // Starting at 9.0 of 10 s and at 68.5 of 70 s leaves 1 s and 1.5 s to play, well within the 5
    // s wait.
    for (auto [path, from] : {std::pair{"mp4/short.mp4", 9.0}, std::pair{"hls/v0/index.m3u8", 68.5}}) {
        auto player = readyPlayer(path);
        player->setActionAtItemEnd(ActionAtItemEnd::pause);
        letHlsBufferSettle();
        ASSERT_TRUE(seekAndWait(*player, from)) << path;
        player->play();
        ASSERT_TRUE(waitFor([&] { return player->rate() == 0; }, 5)) << path << ": the end was not seen";
        EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::paused) << path;
        // An exact comparison: at the end the position must equal the duration itself, not the
        // time of the last frame.
        EXPECT_DOUBLE_EQ(position(*player), player->currentItem()->duration().seconds()) << path;
    }
}

TEST_F(GstPlaybackTests, AFileWhoseDataEndsEarlyFailsInsteadOfPlayingToItsEnd) {
    std::ifstream in(zuvo::test::samplePath("mp4/fraction.mp4"), std::ios::binary);
    std::string half((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the first half of the bytes. The header is in that half, so the item still becomes
    // ready and states the full 5.6 s.
    half.resize(half.size() / 2);
    server->answer("/cut/fraction.mp4", zuvo::test::HttpTestServer::Answer::ok(half, "video/mp4"));
    // The process id in the name keeps test processes running at the same time from writing to
    // each other's file.
    auto local = std::filesystem::temp_directory_path() / ("zuvo-cut-" + std::to_string(::getpid()) + ".mp4");
    // The stream is a temporary, closed at the end of this statement, so the whole half is on disk
    // before a player opens it.
    std::ofstream(local, std::ios::binary) << half;
    struct Case {
        const char* name;
        Url url;
        MediaError::Code code;
    };
    // The same bytes must give different codes depending on where they came from: network over
    // HTTP, decode from disk.
    const Case cases[] = {
        {"an answer of half the file", *Url::fromString(server->url("/cut/fraction.mp4")), MediaError::Code::network},
        {"a file cut off on disk", *Url::fromString("file://" + local.string()), MediaError::Code::decode},
    };
    for (const auto& c : cases) {
        auto player = Player::create(c.url);
        auto item = player->currentItem();
        ASSERT_TRUE(waitFor([&] { return item->status().value() == PlayerItemStatus::readyToPlay; })) << c.name;
        EXPECT_NEAR(item->duration().seconds(), 5.6, 0.1) << c.name << ": the container states the whole length";
        ASSERT_TRUE(seekAndWait(*player, 1.5)) << c.name;
        player->play();
        ASSERT_TRUE(waitFor([&] { return item->status().value() == PlayerItemStatus::failed; }, 5)) << c.name;
        // The item publishes a more general error type; the cast reaches the code and gives null
        // if there is no error or it is of another kind.
        auto error = std::dynamic_pointer_cast<const MediaError>(item->error().value());
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->code(), c.code) << c.name << ": " << error->description();
        EXPECT_THAT(error->message(), HasSubstr("data ends early")) << c.name;
        // The position must not jump to the stated 5.6 s, as it would if the early end were taken
        // for the normal one.
        EXPECT_LT(position(*player), 4) << c.name << ": stays where the data ended";
    }
    std::filesystem::remove(local);
}

TEST_F(GstPlaybackTests, AMissingItemFailsWithItsHttpStatus) {
    for (auto path : {"mp4/missing.mp4", "hls/v9/index.m3u8"}) {
        auto player = Player::create(media(path));
        ASSERT_TRUE(waitFor([&] { return player->currentItem()->status().value() == PlayerItemStatus::failed; }))
            << path;
        auto error = player->currentItem()->error().value();
        ASSERT_NE(error, nullptr);
        EXPECT_THAT(error->description(), HasSubstr("HTTP 404")) << path;
        std::optional<bool> seek;
        // A seek on a failed item must still be answered, with false, or a caller waiting for its
        // completion would wait for ever.
        player->seek(Time::fromSeconds(1), [&](bool f) { seek = f; });
        ASSERT_TRUE(waitFor([&] { return seek.has_value(); }));
        EXPECT_FALSE(*seek) << "a failed item cannot seek";
    }
}

/// Serves the master playlist from memory with absolute variant URIs, as the HLS engine does.
class MasterFromMemory : public ResourceLoaderDelegate {
public:
    MasterFromMemory(std::string scheme, std::string master) : scheme_(std::move(scheme)), master_(std::move(master)) {}
    // Returning false declines a request without a URL or with another scheme, and such a request
    // is not counted. A matching one is answered in full before the call returns, with the data
    // first and finishLoading after it.
    bool shouldWaitForLoadingOfRequestedResource(ResourceLoader&, const std::shared_ptr<LoadingRequest>& r) override {
        if (!r->url() || r->url()->scheme() != scheme_) return false;
        ++requests;
        // The whole playlist goes out in one piece, whatever range was asked for. A request
        // without a data part is finished without bytes.
        if (auto* data = r->dataRequest()) data->respond({master_.begin(), master_.end()});
        r->finishLoading();
        return true;
    }
    // Atomic, so the test can read the count whichever thread the requests come in on.
    std::atomic<int> requests{0};

private:
    std::string scheme_;
    std::string master_;
};

TEST_F(GstPlaybackTests, AMasterPlaylistServedFromMemoryThroughTheCustomSchemePlays) {
    std::ifstream file(zuvo::test::samplePath("hls/master.m3u8"));
    std::stringstream master;
    for (std::string line; std::getline(file, line);) {
        // Lines that begin with "v" are the variants' relative paths. Left as they are, they would
        // resolve against the custom scheme and come back to the delegate, which answers with the
        // master only.
        master << (line.rfind("v", 0) == 0 ? server->url("/media/hls/" + line) : line) << "\n";
    }
    // The scheme is the caller's: any name GStreamer does not read by itself.
    for (std::string scheme : {"tech.zuvo.custom.scheme", "zuvo.test.other-scheme"}) {
        auto delegate = std::make_shared<MasterFromMemory>(scheme, master.str());
        auto url = *Url::fromString(scheme + "://127.0.0.1/media/hls/master.m3u8");
        auto asset = Asset::create(url, AssetContentType::hls);
        // The delegate has to be in place before the values are loaded, since loading them is what
        // first asks for the master.
        asset->resourceLoader()->setDelegate(delegate, scheme);

        bool loaded = false;
        asset->loadValuesAsynchronously({Asset::keyPlayable, Asset::keyDuration}, [&] { loaded = true; });
        ASSERT_TRUE(waitFor([&] { return loaded; })) << scheme;
        EXPECT_TRUE(asset->isPlayable()) << scheme;
        EXPECT_NEAR(asset->duration().seconds(), 70, 0.05) << scheme;

        // Made from the asset that has already loaded its values, which is what lets the player
        // take over that pipeline.
        auto player = Player::create(PlayerItem::create(asset));
        auto layer = PlayerLayer::create(player);
        player->play();
        ASSERT_TRUE(waitFor([&] { return position(*player) > 1.0; }, 8)) << scheme;
        EXPECT_TRUE(layer->isReadyForDisplay()) << scheme;
        EXPECT_EQ(delegate->requests, 1) << scheme << ": the keys' pipeline is the player's, which read the master once";
    }
    EXPECT_TRUE(server->requests("/media/hls/master.m3u8").empty()) << "the master never went over HTTP";
    bool variantFetched = false;
    // The variant playlists must come from the server, which shows that only the master went
    // through the delegate.
    for (auto& r : server->requests()) variantFetched |= r.path.find("/index.m3u8") != std::string::npos;
    EXPECT_TRUE(variantFetched);
}

TEST_F(GstPlaybackTests, TheLooperRepeatsTheShortFile) {
    auto item = PlayerItem::create(media("mp4/short.mp4"));
    auto player = QueuePlayer::create();
    player->replaceCurrentItem(item);
    player->setActionAtItemEnd(ActionAtItemEnd::pause);
    auto looper = PlayerLooper::create(player, item);
    ASSERT_TRUE(waitFor([&] { return item->status().value() == PlayerItemStatus::readyToPlay; }));
    // From 8.5 s of a 10 s file the end is about 1.5 s away, so the loop falls inside the 4 s wait
    // below.
    ASSERT_TRUE(seekAndWait(*player, 8.5));
    std::vector<TimeControlStatus> statuses;
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; }));
    // The subscription starts with the current status, which dropFirst discards. Made after
    // playing was reached, it records only changes that the loop itself causes.
    auto sub = player->timeControlStatus().dropFirst().sink([&](TimeControlStatus s) { statuses.push_back(s); });
    ASSERT_TRUE(waitFor([&] { return looper->loopCount() >= 1; }, 4)) << "no loop at the end of the file";
    runFor(0.5);
    // Half a second after the loop the position should be near 0.5 s. The upper bound rules out
    // playback going on near the end, the lower one a player stuck at the start.
    EXPECT_LT(position(*player), 2.0) << "playback went on from the start";
    EXPECT_GT(position(*player), 0.2);
    EXPECT_TRUE(statuses.empty()) << "the loop changed the time-control status";
    EXPECT_EQ(player->rate(), 1.0f);
}

TEST_F(GstPlaybackTests, FramesReachTheVideoLayer) {
    auto player = readyPlayer("mp4/short.mp4");
    auto layer = PlayerLayer::create(player);
    ASSERT_TRUE(seekAndWait(*player, 4.0));
    ASSERT_TRUE(waitFor([&] { return layer->currentFrame() != nullptr; }, 3));
    auto frame = layer->latestFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->height, 180);
    auto shown = layer->currentFrame();
    // Comparing addresses, not pixels, is what shows that the surface was built on the frame's own
    // memory.
    EXPECT_EQ(cairo_image_surface_get_data(shown->surface()), frame->pixels.get())
        << "the layer shows the pipeline's buffer, not a converted copy";
    auto png = ::testing::TempDir() + "gst-frame-at-4s.png";
    ASSERT_EQ(cairo_surface_write_to_png(shown->surface(), png.c_str()), CAIRO_STATUS_SUCCESS);
    RecordProperty("frame", png);
    // ffmpeg's test card starts with a red bar, then a green one, each 1/7 of the width.
    auto channels = [](std::uint32_t rgba) { return std::array<int, 3>{int(rgba >> 24), int(rgba >> 16 & 0xff), int(rgba >> 8 & 0xff)}; };
    // At a width of 320 a bar is about 45.7 pixels wide, so x = 20 lies in the first bar and x =
    // 70 in the second, both well away from an edge.
    auto red = channels(frame->rgbaAt(20, 120)), green = channels(frame->rgbaAt(70, 120));
    // Wide limits instead of exact values, because lossy coding and colour conversion shift the
    // channels a little.
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    EXPECT_GT(green[1], 200);
    EXPECT_LT(green[0], 60);
    // The lowest byte of the packed value is alpha, after red, green and blue from the top.
    EXPECT_EQ(frame->rgbaAt(20, 120) & 0xff, 0xffu) << "opaque";
}

TEST_F(GstPlaybackTests, ASoundServerCorkingThePlayersStreamIsAnAudioSessionInterruption) {
    namespace I = AudioSessionInterruption;
    std::vector<Notification> posted;
    auto s = NotificationCenter::defaultCenter()->publisher(I::notification).sink([&](const Notification& n) {
        posted.push_back(n);
    });
    auto player = InspectablePlayer::create(PlayerItem::create(media("mp4/short.mp4"), AssetContentType::file));
    ASSERT_TRUE(waitFor([&] { return player->currentItem()->status().value() == PlayerItemStatus::readyToPlay; }));
    GstElement* sink = nullptr;
    // g_object_get hands out a new reference to the sink, which the unref after the loop gives
    // back.
    g_object_get(player->playbin()->pipeline(), "audio-sink", &sink, nullptr);
    ASSERT_NE(sink, nullptr);
    // What a sound-server sink posts when the server corks its stream, twice, then uncorks it.
    for (GstState wanted : {GST_STATE_PAUSED, GST_STATE_PAUSED, GST_STATE_PLAYING}) {
        // Posting takes ownership of the message, so nothing is released here. The three messages
        // must give two notifications: the first pause begins the interruption, the second adds
        // nothing and playing ends it.
        gst_element_post_message(sink, gst_message_new_request_state(GST_OBJECT(sink), wanted));
    }
    gst_object_unref(sink);
    ASSERT_TRUE(waitFor([&] { return posted.size() >= 2; }, 2));
    // Time for a third notification to arrive, so that the exact count below would catch it.
    runFor(0.1);
    ASSERT_EQ(posted.size(), 2u) << "a repeated cork is one interruption";
    EXPECT_EQ(posted[0].unsignedValue(I::typeKey), I::typeBegan);
    EXPECT_EQ(posted[1].unsignedValue(I::typeKey), I::typeEnded);
    EXPECT_EQ(posted[1].unsignedValue(I::optionsKey), I::optionShouldResume);
    EXPECT_EQ(posted[1].object, AudioSession::shared());
}

}  // namespace
}  // namespace zuvo::media::test
