#include "GstMediaTest.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/Player.h"
#include "Support/RawHttpPeer.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace zuvo::media::test {
namespace {

using Answer = zuvo::test::HttpTestServer::Answer;
using ::testing::HasSubstr;

/// One way for the server to fail an HLS stream, and what the item must fail with.
struct Fault {
    const char* name;
    const char* path;
    /// Scripts the server before playback starts.
    std::function<void(zuvo::test::HttpTestServer&)> script;
    MediaError::Code code;
    std::optional<int> status;
    /// Earliest and latest moment of the failure, in seconds after playback was asked for.
    double earliest;
    double latest;
    /// Takes the server away once playback runs.
    bool serverGoesAway = false;
    /// The item's own bound for a download that stalls while the player waits.
    std::optional<double> downloadStallTimeout = std::nullopt;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the entry's name instead
// of the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

// The fixture serves the sample directory under /media, so an answer set here stands in for the
// sample file of the same relative path.
void answerAll(zuvo::test::HttpTestServer& server, const std::string& path, Answer answer) {
    server.answer("/media/" + path, std::move(answer));
}

/// The first half of a sample segment, its whole length announced; on a closed connection
/// libsoup takes the close for the end of the body.
Answer cutSegment(const std::string& path, bool connectionCloses) {
    auto bytes = zuvo::test::sampleBytes(path);
    Answer answer = Answer::ok(bytes, "video/mp2t").truncated(bytes.size() / 2);
    return connectionCloses ? answer.withHeader("Connection", "close") : answer;
}

/// A media playlist without end (well past the size limit), as fast as loopback goes.
Answer runawayPlaylist() {
    std::string lines = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n";
    while (lines.size() < (1 << 16)) lines += "#EXTINF:2.000000,\nseg000.ts\n";
    return Answer::endless(lines);
}

const Fault faults[] = {
    {"SegmentNotFound", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/seg003.ts", Answer::status(404)); }, MediaError::Code::notFound, 404, 0, 5},
    {"SegmentKeepsAnsweringServerError", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/seg003.ts", Answer::status(503)); }, MediaError::Code::http, 503, 0, 5},
    {"SegmentCutShort", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/seg003.ts", Answer::ok(zuvo::test::sampleBytes("hls/v0/seg003.ts"), "video/mp2t").truncated(4000)); },
     MediaError::Code::network, std::nullopt, 0, 5},
    {"SegmentCutShortOnAClosedConnection", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/seg003.ts", cutSegment("hls/v0/seg003.ts", true)); }, MediaError::Code::network,
     std::nullopt, 0, 10},
    // hlsdemux2 takes a failed last fragment for the end of the stream.
    {"LastSegmentCutShort", "hls-short/index.m3u8",
     [](auto& s) { answerAll(s, "hls-short/seg003.ts", cutSegment("hls-short/seg003.ts", false)); },
     MediaError::Code::network, std::nullopt, 0, 20},
    {"LastSegmentCutShortOnAClosedConnection", "hls-short/index.m3u8",
     [](auto& s) { answerAll(s, "hls-short/seg003.ts", cutSegment("hls-short/seg003.ts", true)); },
     MediaError::Code::network, std::nullopt, 0, 20},
    {"SegmentTrickling", "hls/v0/index.m3u8", [](auto& s) { answerAll(s, "hls/v0/seg001.ts", Answer::endless("G", 1)); },
     MediaError::Code::network, std::nullopt, 7.5, 30},
    // 2 s played, then the item's 1 s: the backend's own 8 s would end it no sooner than 10 s.
    {"SegmentTricklingWithTheItemsOwnBound", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/seg001.ts", Answer::endless("G", 1)); }, MediaError::Code::network, std::nullopt,
     2.5, 9, false, 1.0},
    {"PlaylistPastTheSizeLimit", "hls/v0/index.m3u8", [](auto& s) { answerAll(s, "hls/v0/index.m3u8", runawayPlaylist()); },
     MediaError::Code::network, std::nullopt, 0, 20},
    {"VariantPlaylistsPastTheSizeLimit", "hls/master.m3u8",
     [](auto& s) {
         for (auto v : {"v0", "v1", "v2"}) answerAll(s, std::string("hls/") + v + "/index.m3u8", runawayPlaylist());
     },
     MediaError::Code::network, std::nullopt, 0, 20},
    {"ServerGoesAway", "hls/v0/index.m3u8", [](auto& s) { s.throttle(150 * 1024); }, MediaError::Code::network,
     std::nullopt, 0, 6, true},
    {"SegmentNeverAnswered", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/seg003.ts", Answer::status(200).delayed(60)); }, MediaError::Code::timedOut,
     std::nullopt, 7.5, 11},
    {"VariantPlaylistNeverAnswered", "hls/master.m3u8",
     [](auto& s) {
         for (auto v : {"v0", "v1", "v2"}) answerAll(s, std::string("hls/") + v + "/index.m3u8", Answer::status(200).delayed(60));
     },
     MediaError::Code::timedOut, std::nullopt, 7.5, 11},
    {"PlaylistNeverAnswered", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/index.m3u8", Answer::status(200).delayed(60)); }, MediaError::Code::timedOut,
     std::nullopt, 7.5, 11},
};

class GstFaultTests : public GstMediaTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(GstFaultTests, TheItemFailsWithWhatTheServerDid) {
    const Fault& fault = GetParam();
    fault.script(*server);
    auto player = Player::create(media(fault.path));
    if (fault.downloadStallTimeout) player->currentItem()->setDownloadStallTimeout(*fault.downloadStallTimeout);
    auto asked = std::chrono::steady_clock::now();
    player->play();
    if (fault.serverGoesAway) {
        ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > 0.3; }));
        server.reset();
    }
    auto item = player->currentItem();
    ASSERT_TRUE(waitFor([&] { return item->status().value() == PlayerItemStatus::failed; }, fault.latest + 1))
        << "the item did not fail";
    double after = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    EXPECT_GE(after, fault.earliest);
    EXPECT_LE(after, fault.latest);
    auto error = std::dynamic_pointer_cast<const MediaError>(item->error().value());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->caseName(), MediaError(fault.code, "").caseName()) << error->description();
    EXPECT_EQ(error->httpStatusCode(), fault.status) << error->description();
    if (fault.status) {
        EXPECT_THAT(error->description(), HasSubstr("HTTP " + std::to_string(*fault.status)));
    }
    EXPECT_THAT(error->description(), HasSubstr("127.0.0.1")) << "the failing URL is named";
    EXPECT_EQ(player->timeControlStatus().value(), TimeControlStatus::paused) << "a failed item does not play on";
}

class GstRetryTests : public GstMediaTest {};

TEST_F(GstRetryTests, ASegmentAnsweringServerErrorsIsNotRetriedInABusyLoop) {
    server->answer("/media/hls/v0/seg003.ts", Answer::status(500));
    auto player = Player::create(media("hls/v0/index.m3u8"));
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->currentItem()->status().value() == PlayerItemStatus::failed; }, 5));
    runFor(0.2);
    // The short run before this lets requests already under way reach the count. The two seconds
    // after it would show a retry that comes later, since the count must then stay exactly the
    // same.
    auto atFailure = server->requests("/media/hls/v0/seg003.ts").size();
    runFor(2);
    EXPECT_LE(atFailure, 6u);
    EXPECT_EQ(server->requests("/media/hls/v0/seg003.ts").size(), atFailure) << "retried after the failure";
}

TEST_F(GstRetryTests, ASegmentCutShortIsAskedForOnceMoreAndTheItemFailsWhenThatIsCutToo) {
    server->answer("/media/hls/v0/seg003.ts", cutSegment("hls/v0/seg003.ts", true));
    auto player = Player::create(media("hls/v0/index.m3u8"));
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->currentItem()->status().value() == PlayerItemStatus::failed; }, 10));
    auto error = std::dynamic_pointer_cast<const MediaError>(player->currentItem()->error().value());
    ASSERT_NE(error, nullptr);
    EXPECT_THAT(error->description(), HasSubstr("cut short again"));
    EXPECT_THAT(error->description(), HasSubstr("seg003.ts"));
    // hlsdemux2 asks again 10 ms after a failure, so a third request may be out before the stop;
    // its own error would come only after the fourth.
    EXPECT_GE(server->requests("/media/hls/v0/seg003.ts").size(), 2u);
}

/// Whether the server closes the connection after a cut body (libsoup then reads the close as
/// the end) or keeps it alive (libsoup fails the read itself).
class GstCutRetryTests : public GstMediaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GstCutRetryTests, ASegmentCutShortOnceAndWholeWhenRetriedPlaysToTheEnd) {
    const bool closes = GetParam();
    server->answer("/media/hls-short/seg001.ts",
                   {cutSegment("hls-short/seg001.ts", closes), Answer::ok(zuvo::test::sampleBytes("hls-short/seg001.ts"), "video/mp2t")});
    auto player = Player::create(media("hls-short/index.m3u8"));
    auto item = player->currentItem();
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->rate() == 0 || item->status().value() == PlayerItemStatus::failed; }, 30))
        << playbackState(*player);
    EXPECT_EQ(item->status().value(), PlayerItemStatus::readyToPlay);
    EXPECT_GT(player->currentTime().seconds(), 6.0) << "played to the end";
    EXPECT_EQ(server->requests("/media/hls-short/seg001.ts").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Connections, GstCutRetryTests, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Closed" : "KeptAlive"; });

TEST_F(GstRetryTests, OneServerErrorBetweenGoodAnswersIsRiddenOut) {
    auto segment = zuvo::test::sampleBytes("hls/v0/seg003.ts");
    server->answer("/media/hls/v0/seg003.ts", {Answer::status(503), Answer::ok(segment, "video/mp2t")});
    auto player = Player::create(media("hls/v0/index.m3u8"));
    player->play();
    ASSERT_TRUE(waitFor([&] { return !server->requests("/media/hls/v0/seg006.ts").empty(); }, 5))
        << "the download stopped at the fault";
    // The demuxer fetches ahead of the decoders: on a loaded machine the preroll, which makes the
    // item ready, can come after the sixth segment was asked for.
    ASSERT_TRUE(waitFor([&] { return player->currentItem()->status().value() != PlayerItemStatus::unknown; }, 5));
    runFor(0.3);
    EXPECT_EQ(player->currentItem()->status().value(), PlayerItemStatus::readyToPlay);
    EXPECT_EQ(server->requests("/media/hls/v0/seg003.ts").size(), 2u);
}

class GstBodyLimitTests : public GstMediaTest {};

// A peer of raw bytes: the test server announces no length it does not send.
TEST_F(GstBodyLimitTests, AVariantPlaylistPastTheLimitStopsItsReadAtOnceWhenAnnouncedAndAtTheLimitOtherwise) {
    struct Case {
        const char* name;
        const char* head;
        std::uint64_t mostSent;
    };
    const Case cases[] = {
        {"2 GiB announced", "HTTP/1.1 200 OK\r\nContent-Type: application/vnd.apple.mpegurl\r\nContent-Length: 2147483648\r\n\r\n",
         16ull << 20},
        {"only the close ends it", "HTTP/1.1 200 OK\r\nContent-Type: application/vnd.apple.mpegurl\r\nConnection: close\r\n\r\n",
         80ull << 20},
    };
    std::string lines;
    while (lines.size() < (1 << 16)) lines += "#EXTINF:2.000000,\nseg000.ts\n";
    for (const auto& c : cases) {
        std::atomic<std::uint64_t> sent{0};
        zuvo::test::RawHttpPeer peer([&](const zuvo::test::RawHttpPeer::Send& send) {
            if (!send(c.head) || !send("#EXTM3U\n#EXT-X-TARGETDURATION:2\n")) return;
            while (send(lines)) sent += lines.size();
        });
        server->answer("/s/master.m3u8", Answer::ok("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=500000\n" + peer.url("/v0.m3u8") + "\n"));
        auto player = Player::create(*Url::fromString(server->url("/s/master.m3u8")));
        auto item = player->currentItem();
        player->play();
        ASSERT_TRUE(waitFor([&] { return item->status().value() == PlayerItemStatus::failed; }, 20)) << c.name;
        auto error = std::dynamic_pointer_cast<const MediaError>(item->error().value());
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->code(), MediaError::Code::network) << c.name << ": " << error->description();
        EXPECT_THAT(error->description(), HasSubstr("longer than 67108864 bytes")) << c.name;
        player.reset();
        runFor(0.2);
        EXPECT_LT(sent.load(), c.mostSent) << c.name;
    }
}

// The entry's name becomes part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, GstFaultTests, ::testing::ValuesIn(faults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuvo::media::test
