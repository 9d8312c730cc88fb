#include "GstMediaTest.h"
#include "Platform/Media/Player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace zuvo::media::test {
namespace {

using Answer = zuvo::test::HttpTestServer::Answer;

class GstSeekTests : public GstMediaTest {
protected:
    std::shared_ptr<Player> playingPlayer(const std::string& path) {
        auto player = Player::create(media(path));
        player->play();
        EXPECT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; }))
            << path << " never played: " << playbackState(*player);
        return player;
    }

    /// Seeks accurately to each target, `gapSeconds` apart, recording each completion by index.
    std::vector<std::optional<bool>> scrub(Player& player, const std::vector<double>& targets, double gapSeconds) {
        // Shared with the completion handlers, so an answer that arrives after this function has
        // returned still writes into a live vector. The caller gets a copy taken at the return.
        auto results = std::make_shared<std::vector<std::optional<bool>>>(targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            player.seek(Time::fromSeconds(targets[i]), Time::zero(), Time::zero(),
                        [results, i](bool finished) { (*results)[i] = finished; });
            runFor(gapSeconds);
        }
        // Waits up to 15 s for the last seek alone; if it stays unanswered its entry comes back as
        // nullopt for the caller to judge. `targets` must not be empty, because back() needs an
        // element. The short run afterwards leaves time for stragglers among the earlier answers.
        waitFor([&] { return results->back().has_value(); }, 15);
        runFor(0.1);
        return *results;
    }

    // A file that cannot be opened gives an empty string, not an error.
    static std::string fileBytes(const std::string& relative) {
        std::ifstream in(zuvo::test::samplePath(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

/// Targets spread over the stream, hopping back and forth as a finger on a timeline does.
std::vector<double> scrubTargets(int count) {
    std::vector<double> targets;
    // 37 and 60 share no factor, so the whole-second part does not repeat within 60 targets, and
    // the quarters vary the place inside a second. The first ones are 3.0, 40.25, 17.5, 54.75 and
    // 31.0; the largest possible is 62.75.
    for (int i = 0; i < count; ++i) targets.push_back(3.0 + (i * 37 % 60) + (i % 4) * 0.25);
    return targets;
}

TEST_F(GstSeekTests, AScrubWhileFragmentsDownloadLandsOnTheLastTargetAndPlaysOn) {
    // Slow enough that a fragment download is nearly always in flight.
    server->throttle(120 * 1024);
    auto player = playingPlayer("hls/master.m3u8");
    auto targets = scrubTargets(30);
    targets.back() = 37.3;
    auto results = scrub(*player, targets, 0.005);

    ASSERT_TRUE(results.back().has_value()) << "the last seek never completed";
    EXPECT_TRUE(*results.back()) << "the last seek did not land";
    for (std::size_t i = 0; i + 1 < results.size(); ++i) {
        EXPECT_EQ(results[i], std::optional<bool>(false)) << "superseded seek " << i;
    }
    EXPECT_NEAR(player->currentTime().seconds(), 37.3, 0.3);
    EXPECT_TRUE(waitFor([&] { return player->currentTime().seconds() > 38.5; }, 8)) << "playback did not go on: " << playbackState(*player);
    EXPECT_EQ(player->rate(), 1.0f);
}

TEST_F(GstSeekTests, ARateChangeDuringSeeksTakesEffectOnceTheLastOneLands) {
    // playbin3 (HLS) carries the rate in a flushing seek, playbin (a file) changes it instantly.
    // The HLS throttle is six times the first variant's rate (about 70 kB/s): seeks find a download in
    // flight, and 1.5x playback does not starve.
    for (auto [path, throttle] : {std::pair{"hls/v0/index.m3u8", 450 * 1024}, std::pair{"mp4/long.mp4", 0}}) {
        server->throttle(throttle);
        auto player = playingPlayer(path);
        std::vector<std::optional<bool>> results(3);
        player->seek(Time::fromSeconds(20), Time::zero(), Time::zero(), [&](bool f) { results[0] = f; });
        player->setRate(2.0f);
        player->seek(Time::fromSeconds(30), Time::zero(), Time::zero(), [&](bool f) { results[1] = f; });
        player->setRate(1.5f);
        player->seek(Time::fromSeconds(40), Time::zero(), Time::zero(), [&](bool f) { results[2] = f; });
        ASSERT_TRUE(waitFor([&] { return results[2].has_value(); })) << path;
        EXPECT_EQ(results, (std::vector<std::optional<bool>>{false, false, true})) << path;
        ASSERT_TRUE(waitFor([&] { return player->timeControlStatus().value() == TimeControlStatus::playing; })) << path;
        runFor(0.2);
        double media0 = player->currentTime().seconds();
        auto wall0 = std::chrono::steady_clock::now();
        runFor(1.5);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        EXPECT_NEAR((player->currentTime().seconds() - media0) / wall, 1.5, 0.2) << path;
    }
}

TEST_F(GstSeekTests, ASeekStuckWithoutAnAnswerRebuildsThePipelineAtItsTarget) {
    // The first request for the fragment at 40 s never gets an answer in time; a second one does.
    auto fragment = fileBytes("hls/v0/seg020.ts");
    // The 30 s delay outlasts the 9 s wait below, so the seek can land in time only through a
    // second request for the same fragment.
    server->answer("/media/hls/v0/seg020.ts",
                   {Answer::ok(fragment, "video/mp2t").delayed(30), Answer::ok(fragment, "video/mp2t")});
    auto player = playingPlayer("hls/v0/index.m3u8");
    letHlsBufferSettle();
    std::optional<bool> landed;
    auto asked = std::chrono::steady_clock::now();
    player->seek(Time::fromSeconds(41), Time::zero(), Time::zero(), [&](bool f) { landed = f; });
    ASSERT_TRUE(waitFor([&] { return landed.has_value(); }, 9)) << "the stuck seek was not mended";
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    EXPECT_TRUE(*landed);
    // Together with the 9 s limit this shows that the seek really got stuck first: a landing
    // between 3 and 9 s comes neither from an undelayed download nor from the answer after 30 s.
    EXPECT_GT(took, 3.0) << "landed before the fragment's first answer could have come";
    // One request that hung and one after the rebuild; a higher count would mean the fragment was
    // fetched again needlessly.
    EXPECT_EQ(server->requests("/media/hls/v0/seg020.ts").size(), 2u);
    EXPECT_NEAR(player->currentTime().seconds(), 41, 0.1);
    EXPECT_EQ(player->currentItem()->status().value(), PlayerItemStatus::readyToPlay);
    EXPECT_TRUE(waitFor([&] { return player->currentTime().seconds() > 42; }, 5)) << "the play state was lost";
}

TEST_F(GstSeekTests, OnHlsASeekRightAfterAnotherLandedWaitsForTheDownloadsThatOneRestarted) {
    // hlsdemux2 aborts the whole process now and then when a flushing seek cancels the fragment
    // downloads that the seek before it has just restarted (a scrub, a seek right after a load).
    auto player = playingPlayer("hls/master.m3u8");
    letHlsBufferSettle();
    std::optional<double> firstLanded, secondLanded;
    player->seek(Time::fromSeconds(20), Time::zero(), Time::zero(), [&](bool finished) {
        // Without a landing the second seek is not issued, so `secondLanded` stays empty and the
        // wait below reports the failure.
        if (!finished) return;
        firstLanded = loop->now();
        // Issued from inside the first seek's completion, the earliest moment a caller can react
        // to the landing, so any spacing has to come from the player and not from the test.
        player->seek(Time::fromSeconds(40), Time::zero(), Time::zero(), [&](bool again) {
            if (again) secondLanded = loop->now();
        });
    });
    ASSERT_TRUE(waitFor([&] { return secondLanded.has_value(); }, 10)) << "the second seek did not land";
    EXPECT_GE(*secondLanded - *firstLanded, gst::GstPlayerBackend::hlsSeekSpacingSeconds);
    EXPECT_NEAR(player->currentTime().seconds(), 40, 0.3);
    EXPECT_TRUE(waitFor([&] { return player->currentTime().seconds() > 41; }, 5)) << "playback did not go on";
}

}  // namespace
}  // namespace zuvo::media::test
