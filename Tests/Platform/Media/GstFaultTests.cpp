#include "GstMediaTest.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/Player.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace zuvo::media::test {
namespace {

using Answer = zuvo::test::HttpTestServer::Answer;
using ::testing::HasSubstr;

std::string fileBytes(const std::string& relative) {
    std::ifstream in(zuvo::test::samplePath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

void answerAll(zuvo::test::HttpTestServer& server, const std::string& path, Answer answer) {
    server.answer("/media/" + path, std::move(answer));
}

const Fault faults[] = {
    {"SegmentNotFound", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/seg003.ts", Answer::status(404)); }, MediaError::Code::notFound, 404, 0, 5},
    {"SegmentKeepsAnsweringServerError", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/seg003.ts", Answer::status(503)); }, MediaError::Code::http, 503, 0, 5},
    {"SegmentCutShort", "hls/v0/index.m3u8",
     [](auto& s) { answerAll(s, "hls/v0/seg003.ts", Answer::ok(fileBytes("hls/v0/seg003.ts"), "video/mp2t").truncated(4000)); },
     MediaError::Code::network, std::nullopt, 0, 5},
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
    auto atFailure = server->requests("/media/hls/v0/seg003.ts").size();
    runFor(2);
    EXPECT_LE(atFailure, 6u);
    EXPECT_EQ(server->requests("/media/hls/v0/seg003.ts").size(), atFailure) << "retried after the failure";
}

TEST_F(GstRetryTests, OneServerErrorBetweenGoodAnswersIsRiddenOut) {
    auto segment = fileBytes("hls/v0/seg003.ts");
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

INSTANTIATE_TEST_SUITE_P(Faults, GstFaultTests, ::testing::ValuesIn(faults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuvo::media::test
