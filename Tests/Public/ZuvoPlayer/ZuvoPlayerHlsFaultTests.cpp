// An HLS stream failing in every way a server can, against a real player: the HLS engine on
// GStreamer, the stream on local HTTP. Each fault ends in the state the engine defines for it,
// and the next load plays. docs/FAULTS.md lists these rows.
#include "HlsPlayerFaultTest.h"
#include "Platform/Media/SlidingLiveWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zuvo {
namespace {

using Answer = test::HttpTestServer::Answer;

const std::string sampleMaster = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=202988,RESOLUTION=160x90\nv0.m3u8\n";

// The master playlist ---------------------------------------------------------------------------

struct MasterFault {
    const char* name;
    Answer answer;
    const char* failure;
    /// Half a second, or room for a body that must reach the size limit first.
    double playlistTimeoutMs = 500;
};

void PrintTo(const MasterFault& c, std::ostream* os) { *os << c.name; }

class MasterPlaylistFaults : public test::HlsPlayerFaultTest, public ::testing::WithParamInterface<MasterFault> {};

TEST_P(MasterPlaylistFaults, EndInTheEnginesErrorWithNoQualitiesAndTheNextLoadPlays) {
    server->answer("/s/master.m3u8", GetParam().answer);
    load(server->url("/s/master.m3u8"), PlayerTimeouts(GetParam().playlistTimeoutMs, 3000));
    ASSERT_TRUE(reachedError(30)) << stateTexts();
    EXPECT_EQ(failure(), GetParam().failure);
    EXPECT_TRUE(player->qualities().value().empty());
    EXPECT_EQ(server->requests("/s/v0.m3u8").size(), 0u) << "no quality is tried";
    expectTheNextLoadPlaysAndPauses();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MasterPlaylistFaults,
    ::testing::Values(
        MasterFault{"NotFound", Answer::status(404, "<html>Not Found</html>"), "TechError.assetStatus / HlsError.http 404"},
        MasterFault{"ServerError", Answer::status(500), "TechError.assetStatus / HlsError.http 500"},
        MasterFault{"BinaryGarbage", Answer::ok("\x89PNG\r\n\x1a\n\xff\xfe binary", "application/vnd.apple.mpegurl"),
                    "TechError.assetStatus / HlsError.emptyResponseData"},
        MasterFault{"TextGarbage", Answer::ok("<html><body>Welcome</body></html>", "text/html"),
                    "TechError.assetStatus / HlsError.parsingFailed / M3U8Error.emptyMasterplaylist"},
        MasterFault{"CutBeforeTheFirstUri", Answer::ok(sampleMaster.substr(0, sampleMaster.size() - 8)),
                    "TechError.assetStatus / HlsError.parsingFailed / M3U8Error.emptyMasterplaylist"},
        MasterFault{"CutMidBody", Answer::ok(sampleMaster).truncated(sampleMaster.size() / 2),
                    "TechError.assetStatus / HlsError.network / NetError.networkConnectionLost"},
        MasterFault{"Slow", Answer::ok(sampleMaster).delayed(5), "TechError.assetStatus / HlsError.timeout"},
        MasterFault{"Trickling", Answer::endless("#", 0.1), "TechError.assetStatus / HlsError.timeout"},
        MasterFault{"RedirectLoop", Answer::redirect("/s/master.m3u8"),
                    "TechError.assetStatus / HlsError.network / NetError.httpTooManyRedirects"},
        MasterFault{"Reset", Answer::closeWithoutAnswer(),
                    "TechError.assetStatus / HlsError.network / NetError.networkConnectionLost"},
        MasterFault{"Runaway", Answer::endless(std::string(1 << 16, '#')),
                    "TechError.assetStatus / HlsError.network / NetError.dataLengthExceedsMaximum", 30000}),
    [](const auto& info) { return std::string(info.param.name); });

// The variants ----------------------------------------------------------------------------------

/// The sample stream's three variants, lowest first.
struct Variant {
    int bandwidth;
    Size resolution;
};
const Variant variants[] = {{202988, {160, 90}}, {345988, {320, 180}}, {620988, {480, 270}}};

/// A variant's answer: its sample media playlist, or a fault.
struct VariantAnswer {
    std::optional<Answer> fault;
};
const VariantAnswer plays{};
VariantAnswer fails(Answer answer) { return VariantAnswer{std::move(answer)}; }

struct VariantFault {
    const char* name;
    std::vector<VariantAnswer> answers;
    /// The variant asked for (index into `variants`); none starts with the automatic quality.
    std::optional<int> wish;
    /// The failed qualities in the order the engine tried them: -1 is the automatic quality
    /// (the master itself), others index `variants`.
    std::vector<int> tried;
    /// The variant that plays in the end; none when the load ends in the error.
    std::optional<int> playing;
    /// Room for a preparation on a loaded machine, or the time a silent variant is given.
    double trackTimeoutMs = 10000;
};

void PrintTo(const VariantFault& c, std::ostream* os) { *os << c.name; }

class VariantFaults : public test::HlsPlayerFaultTest, public ::testing::WithParamInterface<VariantFault> {
protected:
    std::string variantUrl(int i) const {
        const bool faulty = GetParam().answers[i].fault.has_value();
        return server->url(faulty ? "/s/v" + std::to_string(i) + ".m3u8" : "/media/hls/v" + std::to_string(i) + "/index.m3u8");
    }
    std::string master() const {
        std::string text = "#EXTM3U\n";
        for (int i = 0; i < 3; ++i) {
            text += "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string(variants[i].bandwidth) + ",RESOLUTION=" +
                    std::to_string(int(variants[i].resolution.width)) + "x" +
                    std::to_string(int(variants[i].resolution.height)) + "\n" + variantUrl(i) + "\n";
        }
        return text;
    }
};

TEST_P(VariantFaults, FallBackThroughTheQualitiesInTheEnginesOrder) {
    const auto& fault = GetParam();
    for (int i = 0; i < 3; ++i) {
        if (fault.answers[i].fault) server->answer("/s/v" + std::to_string(i) + ".m3u8", *fault.answers[i].fault);
    }
    server->answer("/s/master.m3u8", Answer::ok(master()));
    std::optional<PlayerPreferredQuality> wish;
    if (fault.wish) wish = PlayerPreferredQuality{variants[*fault.wish].resolution, variants[*fault.wish].bandwidth};
    load(server->url("/s/master.m3u8"), PlayerTimeouts(5000, fault.trackTimeoutMs), wish);

    if (fault.playing) {
        ASSERT_TRUE(reachedPlaying()) << stateTexts();
        ASSERT_NE(player->currentQuality().value(), nullptr);
        EXPECT_EQ(player->currentQuality().value()->bandwidth(), variants[*fault.playing].bandwidth);
        EXPECT_EQ(failure(), "");
    } else {
        ASSERT_TRUE(reachedError(30)) << stateTexts();
        EXPECT_EQ(failure(), "TechError.allQualitiesEndedWithError");
    }
    std::vector<std::string> expected;
    for (int i : fault.tried) expected.push_back(i < 0 ? server->url("/s/master.m3u8") : variantUrl(i));
    EXPECT_EQ(trackFailures(), expected);
    for (int i = 0; i < 3; ++i) {
        const auto path = "/s/v" + std::to_string(i) + ".m3u8";
        if (fault.answers[i].fault) {
            EXPECT_GE(server->requests(path).size(), 1u) << path;
        }
    }
    expectTheNextLoadPlaysAndPauses();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VariantFaults,
    ::testing::Values(
        VariantFault{"Every404", {fails(Answer::status(404)), fails(Answer::status(404)), fails(Answer::status(404))},
                     std::nullopt, {-1, 0, 1, 2}, std::nullopt},
        VariantFault{"Every500", {fails(Answer::status(500)), fails(Answer::status(500)), fails(Answer::status(500))},
                     std::nullopt, {-1, 0, 1, 2}, std::nullopt},
        VariantFault{"TheWishedOne404", {plays, fails(Answer::status(404)), plays}, 1, {1}, 0},
        VariantFault{"TheLowestWished404", {fails(Answer::status(404)), plays, plays}, 0, {0}, 1},
        VariantFault{"TheWishedOneSilent", {plays, fails(Answer::ok("#EXTM3U\n").delayed(30)), plays}, 1, {1}, 0, 3000},
        VariantFault{"TheWishedOneWithoutEnd", {plays, fails(Answer::endless(std::string(1 << 16, '#'))), plays}, 1, {1}, 0},
        VariantFault{"TheTwoHighestWithTheHighestWished", {plays, fails(Answer::status(404)), fails(Answer::status(404))},
                     2, {2, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Segments and the server going away mid-playback -----------------------------------------------

struct PlaybackFault {
    const char* name;
    /// The answer to the fourth segment (6 s in), given once playback has started; none stops
    /// the server instead, a second after playback started.
    std::optional<Answer> segment;
    const char* failure;
    /// How long the error may take once the answer is let go.
    double ceilingSeconds = 20;
};

void PrintTo(const PlaybackFault& c, std::ostream* os) { *os << c.name; }

/// Holds back an answer until the test opens it (or a long while has passed).
class Gate {
public:
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void waitOpen() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

class PlaybackFaults : public test::HlsPlayerFaultTest, public ::testing::WithParamInterface<PlaybackFault> {
protected:
    void TearDown() override {
        gate->open();
        HlsPlayerFaultTest::TearDown();
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

TEST_P(PlaybackFaults, EndInTheItemsErrorAfterPlayingAndTheNextLoadPlays) {
    const auto& fault = GetParam();
    serveOneVariant();
    if (fault.segment) {
        // The demuxer reads ahead as fast as loopback goes: without the gate it would meet the
        // fault before the first frame.
        server->answer("/s/seg003.ts", std::function<Answer()>([gate = gate, answer = *fault.segment] {
            gate->waitOpen();
            return answer;
        }));
    }
    load(server->url("/s/master.m3u8"));
    ASSERT_TRUE(reachedPlaying()) << stateTexts();
    if (fault.segment) {
        gate->open();
    } else {
        runFor(1);
        server = std::make_unique<test::HttpTestServer>();
        server->serveDirectory("/media", test::sampleMediaDir());
    }
    ASSERT_TRUE(reachedError(fault.ceilingSeconds)) << stateTexts();
    EXPECT_TRUE(failedWhilePlaying()) << stateTexts();
    EXPECT_EQ(failure(), fault.failure);
    expectTheNextLoadPlaysAndPauses();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PlaybackFaults,
    ::testing::Values(
        PlaybackFault{"Segment404", Answer::status(404), "TechError.assetStatus / MediaError.notFound 404"},
        PlaybackFault{"Segment500", Answer::status(500), "TechError.assetStatus / MediaError.http 500"},
        PlaybackFault{"SegmentCut", Answer::ok(std::string(100000, 'G')).truncated(1000), "TechError.assetStatus / MediaError.network"},
        // libsoup takes the close for the end of the body.
        PlaybackFault{"SegmentCutOnAClosedConnection",
                      Answer::ok(test::sampleBytes("hls/v0/seg003.ts"), "video/mp2t").truncated(50000).withHeader("Connection", "close"),
                      "TechError.assetStatus / MediaError.network"},
        // Waits for the buffered 6 s to run out, then for the stall time-out.
        PlaybackFault{"SegmentTrickling", Answer::endless("G", 1), "TechError.assetStatus / MediaError.network", 40},
        PlaybackFault{"SegmentSilent", Answer::ok("").delayed(60), "TechError.assetStatus / MediaError.timedOut"},
        PlaybackFault{"ServerGone", std::nullopt, "TechError.assetStatus / MediaError.network"}),
    [](const auto& info) { return std::string(info.param.name); });

// The last segment cut short ----------------------------------------------------------------------

class LastSegmentCut : public test::HlsPlayerFaultTest, public ::testing::WithParamInterface<bool> {};

// hlsdemux2 takes a failed last fragment for the end of the stream, whatever the connection did.
TEST_P(LastSegmentCut, EndsInTheItemsErrorAndNeverCompleted) {
    const bool closes = GetParam();
    auto bytes = test::sampleBytes("hls-short/seg003.ts");
    auto cut = Answer::ok(bytes, "video/mp2t").truncated(bytes.size() / 2);
    server->answer("/media/hls-short/seg003.ts", closes ? cut.withHeader("Connection", "close") : cut);
    load(server->url("/media/hls-short/index.m3u8"));
    ASSERT_TRUE(reachedError(30)) << stateTexts();
    EXPECT_TRUE(failedWhilePlaying()) << stateTexts();
    EXPECT_EQ(failure(), "TechError.assetStatus / MediaError.network");
    EXPECT_TRUE(std::none_of(states.begin(), states.end(), [](auto& s) { return s.template is<PlayerState::Completed>(); }))
        << stateTexts();
    expectTheNextLoadPlaysAndPauses();
}

INSTANTIATE_TEST_SUITE_P(Rows, LastSegmentCut, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnAClosedConnection" : "OnAKeptAliveConnection"; });

// Releasing the player in the middle of a fault -------------------------------------------------

struct PendingFault {
    const char* name;
    /// The path that never answers, and the playlist time-out of the load.
    const char* silentPath;
    double playlistTimeoutMs;
    /// Whether the fault comes once playback has started.
    bool afterPlaying;
};

void PrintTo(const PendingFault& c, std::ostream* os) { *os << c.name; }

class ReleaseDuringAFault : public test::HlsPlayerFaultTest, public ::testing::WithParamInterface<PendingFault> {};

TEST_P(ReleaseDuringAFault, ReturnsAtOnceAndANewPlayerPlays) {
    const auto& fault = GetParam();
    serveOneVariant();
    server->answer(fault.silentPath, Answer::ok("").delayed(60));
    load(server->url("/s/master.m3u8"), PlayerTimeouts(fault.playlistTimeoutMs, 20000));
    if (fault.afterPlaying) {
        ASSERT_TRUE(reachedPlaying()) << stateTexts();
    }
    ASSERT_TRUE(waitFor([&] { return !server->requests(fault.silentPath).empty(); }, 10)) << stateTexts();
    runFor(0.5);
    const auto started = std::chrono::steady_clock::now();
    handles.removeAll();
    player.reset();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took.count(), 5.0) << "the release waits for no pending request";

    player = ZuvoPlayer::create(ZuvoPlayerSettings(false), PlayerLocale::eng);
    player->state().sink([this](const PlayerState& s) { states.push_back(s); }).store(handles);
    expectTheNextLoadPlaysAndPauses();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReleaseDuringAFault,
    ::testing::Values(PendingFault{"WhileTheMasterIsAwaited", "/s/master.m3u8", 30000, false},
                      PendingFault{"WhileAVariantIsAwaited", "/s/v0.m3u8", 5000, false},
                      PendingFault{"WhileASegmentIsAwaited", "/s/seg003.ts", 5000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A fault that comes after its load was replaced -------------------------------------------------

struct LateFault {
    const char* name;
    /// The path whose answer comes late, and that answer.
    const char* path;
    Answer answer;
};

void PrintTo(const LateFault& c, std::ostream* os) { *os << c.name; }

class LateFaults : public test::HlsPlayerFaultTest, public ::testing::WithParamInterface<LateFault> {};

TEST_P(LateFaults, OfAReplacedLoadChangeNothingInTheLoadThatPlays) {
    const auto& fault = GetParam();
    serveOneVariant();
    server->answer(fault.path, fault.answer);
    load(server->url("/s/master.m3u8"));
    ASSERT_TRUE(waitFor([&] { return !server->requests(fault.path).empty(); }, 10)) << stateTexts();

    load(server->url("/media/hls/master.m3u8"));
    ASSERT_TRUE(reachedPlaying()) << stateTexts();
    // Past the late answer.
    runFor(1.5);
    EXPECT_TRUE(player->state().value().is<PlayerState::Playing>()) << stateTexts();
    EXPECT_EQ(failure(), "") << stateTexts();
    player->pause();
    EXPECT_TRUE(waitFor([&] { return player->state().value().is<PlayerState::Paused>(); }, 5)) << stateTexts();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LateFaults,
    ::testing::Values(LateFault{"TheMasterFails", "/s/master.m3u8", Answer::status(404).delayed(1)},
                      LateFault{"TheVariantFails", "/s/v0.m3u8", Answer::status(404).delayed(1)},
                      LateFault{"TheVariantAnswersLate", "/s/v0.m3u8", Answer::redirect("/media/hls/v0/index.m3u8").delayed(1)}),
    [](const auto& info) { return std::string(info.param.name); });

// A live stream whose playlist stops ------------------------------------------------------------

class LiveStreamFaults : public test::HlsPlayerFaultTest {};

TEST_F(LiveStreamFaults, APlaylistThatStopsGainingSegmentsEndsInTheEnginesErrorAndTheNextLoadPlays) {
    auto window = std::make_shared<test::SlidingLiveWindow>(10);
    server->answer("/live/index.m3u8", [window] { return Answer::ok(window->playlist(), "application/vnd.apple.mpegurl"); });
    load(server->url("/live/index.m3u8"));
    ASSERT_TRUE(reachedPlaying()) << stateTexts();
    // Long enough for the window to move twice: the engine learns its target duration from that.
    double started = player->currentTime().value();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().value() >= started + 4.5; }, 15)) << stateTexts();
    window->freeze();
    auto frozen = std::chrono::steady_clock::now();
    ASSERT_TRUE(reachedError(40)) << stateTexts();
    std::printf("the frozen live playlist ended in an error %.1f s after it froze\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - frozen).count());
    EXPECT_TRUE(failedWhilePlaying()) << stateTexts();
    EXPECT_EQ(failure(), "TechError.assetStatus / MediaError.timedOut") << stateTexts();
    expectTheNextLoadPlaysAndPauses();
}

}  // namespace
}  // namespace zuvo
