#include "PlayerGstTest.h"
#include "Packages/ZuvoProvider/CommonPlayerContent.h"
#include "Packages/ZuvoProvider/CommonProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zuvo {
namespace {

enum class Reach { startPosition, seekWhilePlaying };

struct EndCase {
    const char* name;
    const char* path;
    /// The duration the player reports (HLS rounds to the nearest second, MP4 down).
    double duration;
    Reach how;
    double at;
    /// Played through a master playlist of one variant, the media playlist at `path`.
    bool viaMaster = false;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

/// The end of a stream on real GStreamer, through the whole kit: a start position or a seek in
/// the last second, at the end or past it ends `completed` with the time at the duration, stays
/// so, and the next play starts again from the beginning.
class EndOfStream : public test::PlayerGstTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override {
        PlayerGstTest::SetUp();
        if (!player) return;
        player->currentTime().sink([this](double t) { times.push_back(t); }).store(handles);
    }

    Url streamUrl() {
        if (!GetParam().viaMaster) return media(GetParam().path);
        server->answer("/one/master.m3u8", test::HttpTestServer::Answer::ok(
                                               "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=200000,RESOLUTION=160x90\n" +
                                               media(GetParam().path).absoluteString() + "\n"));
        return *Url::fromString(server->url("/one/master.m3u8"));
    }
    void load(double position) {
        auto type = ContentType::autoType(streamUrl());
        auto content = std::make_shared<CommonPlayerContent>(type, std::vector<PlayerStatisticRecordPtr>{},
                                                             std::vector<PlayerSubtitleRecordPtr>{});
        player->loadProvider(std::make_shared<CommonProvider>(content), PlayerTimeouts(5000, 5000), true, position);
    }
    bool is(const PlayerState& state) const { return player->state().value() == state; }
    std::size_t firstCompleted() const {
        auto found = std::find_if(states.begin(), states.end(), [](auto& s) { return s.template is<PlayerState::Completed>(); });
        return static_cast<std::size_t>(found - states.begin());
    }

    std::vector<double> times;
};

TEST_P(EndOfStream, EndsCompletedAtTheDurationAndPlaysAgainFromTheStart) {
    const auto& c = GetParam();
    if (c.how == Reach::startPosition) {
        load(c.at);
    } else {
        load(0);
        ASSERT_TRUE(waitFor([&] { return is(PlayerState::playing()) && player->currentTime().value() >= 1; }, 15))
            << stateTexts();
        letHlsBufferSettle();
        player->seek(c.at);
    }
    ASSERT_TRUE(waitFor([&] { return is(PlayerState::completed()); }, 20)) << stateTexts();
    EXPECT_EQ(player->duration().value(), c.duration);
    ASSERT_TRUE(waitFor([&] { return player->currentTime().value() == c.duration; }, 5))
        << "time " << player->currentTime().value();

    // Nothing may follow the end on its own (a late platform seek once left the stream paused
    // at 1 s): a second on, the player still stands at the end.
    runFor(1.0);
    EXPECT_TRUE(is(PlayerState::completed())) << stateTexts();
    EXPECT_EQ(player->currentTime().value(), c.duration);
    EXPECT_EQ(states.size(), firstCompleted() + 1) << "after completed: " << stateTexts();

    times.clear();
    player->play();
    ASSERT_TRUE(waitFor([&] { return is(PlayerState::playing()) && player->currentTime().value() >= 1; }, 15))
        << stateTexts();
    ASSERT_FALSE(times.empty());
    EXPECT_LE(*std::min_element(times.begin(), times.end()), 0.5) << "the next play starts from the beginning";
    EXPECT_LT(player->currentTime().value(), c.duration - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, EndOfStream,
    ::testing::Values(EndCase{"HlsStartInTheLastSecond", "hls/master.m3u8", 70, Reach::startPosition, 69.5},
                      EndCase{"HlsStartAtTheEnd", "hls/master.m3u8", 70, Reach::startPosition, 70},
                      EndCase{"HlsStartPastTheEnd", "hls/master.m3u8", 70, Reach::startPosition, 1e9},
                      EndCase{"HlsSeekInTheLastSecond", "hls/master.m3u8", 70, Reach::seekWhilePlaying, 69.5},
                      EndCase{"HlsSeekToTheEnd", "hls/master.m3u8", 70, Reach::seekWhilePlaying, 70},
                      EndCase{"HlsSeekPastTheEnd", "hls/master.m3u8", 70, Reach::seekWhilePlaying, 1e9},
                      EndCase{"HlsOfAFractionalLengthPlaysToItsEnd", "hls-short/index.m3u8", 7, Reach::startPosition, 5, true},
                      EndCase{"Mp4StartInTheLastSecond", "mp4/short.mp4", 10, Reach::startPosition, 9.5},
                      EndCase{"Mp4StartPastTheEnd", "mp4/short.mp4", 10, Reach::startPosition, 1e9},
                      EndCase{"Mp4SeekInTheLastSecond", "mp4/short.mp4", 10, Reach::seekWhilePlaying, 9.5},
                      EndCase{"Mp4SeekToTheEnd", "mp4/short.mp4", 10, Reach::seekWhilePlaying, 10},
                      EndCase{"Mp4SeekPastTheEnd", "mp4/short.mp4", 10, Reach::seekWhilePlaying, 1e9},
                      EndCase{"Mp4OfAFractionalLengthPlaysToItsEnd", "mp4/fraction.mp4", 5, Reach::startPosition, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuvo
