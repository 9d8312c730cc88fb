/*
 * Feeds hand-made bodies, statuses, transfer errors and deadlines straight into
 * HlsContentLoader::handleTaskCompletion, so no server or network takes part. Most cases are rows
 * of a table run through one parameterized test, where test::describe turns the records or the
 * error into text that must match exactly. The remaining tests cover missing responses and
 * deadlines, and the log entries that the same call leaves in a destination registered while the
 * test runs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "LoaderSupport.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsContentLoader.h"

namespace zuvo {
namespace {

using test::bytes;

const std::string kMasterUrl = "https://cdn.example.com/vod/master.m3u8";

// An absent body and an empty one are different inputs: nullopt ends as emptyResponseData, while
// "" reaches the parser and ends as emptyMasterplaylist.
struct AnswerCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only characters GoogleTest accepts there.
    const char* name;
    int status;
    std::optional<std::string> body;
    std::string expected;  // test::describe() of the result
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of the struct's bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class LoaderAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(LoaderAnswers, GiveTheRecordsOrTheError) {
    const auto& c = GetParam();
    const net::HttpResponse response(c.status, *Url::fromString(kMasterUrl), {});
    const auto data = c.body ? std::optional(bytes(*c.body)) : std::nullopt;
    EXPECT_EQ(test::describe(HlsContentLoader::handleTaskCompletion(data, response, nullptr)), c.expected);
}

// Listed as 800000, 400000, 800000. Sorting must bring low.m3u8 to the front and leave mid/a ahead
// of mid/b, since equal bandwidths keep the order of the master.
const std::string kThree =
    "#EXTM3U\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\nmid/a.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=400000,RESOLUTION=416x234\nlow.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\nmid/b.m3u8\n";

// A duplicate is an entry whose bandwidth and URL both repeat: of a.m3u8 at 5, 5 and 6 the second
// is dropped although it adds a resolution, and the first keeps res=0x0. Attributes win over
// numbers in the URI, so high.m3u8 stays at 7 and 2x2 despite 9x9_9, while low.m3u8, having none,
// takes 1200000 and 640x360. The automatic record leads only when several variants with quality
// information remain. Statuses 403, 404, 500 and 599 fail whatever the body holds; 401 and 410 go
// on to the parser.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderAnswers,
    testing::Values(
        AnswerCase{"SortedByBandwidthStablyBehindTheAutomaticRecord", 200, kThree,
                   "auto " + kMasterUrl + " res=0x0\n"
                   "playlist https://cdn.example.com/vod/low.m3u8 bw=400000 res=416x234\n"
                   "playlist https://cdn.example.com/vod/mid/a.m3u8 bw=800000 res=640x360\n"
                   "playlist https://cdn.example.com/vod/mid/b.m3u8 bw=800000 res=640x360\n"},
        AnswerCase{"DuplicateVariantsGiveOneRecord", 200,
                   "#EXT-X-STREAM-INF:BANDWIDTH=5\na.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=5,RESOLUTION=1x1\na.m3u8\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=6\na.m3u8\n",
                   "auto " + kMasterUrl + " res=0x0\n"
                   "playlist https://cdn.example.com/vod/a.m3u8 bw=5 res=0x0\n"
                   "playlist https://cdn.example.com/vod/a.m3u8 bw=6 res=0x0\n"},
        AnswerCase{"OneUsableVariantStandsAlone", 200,
                   "#EXT-X-STREAM-INF:BANDWIDTH=5\nhttp://other.example.com/v.m3u8?t=1\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=9\nnot a url\n",
                   "playlist http://other.example.com/v.m3u8?t=1 bw=5 res=0x0\n"},
        AnswerCase{"SizeAndBandwidthFromTheUri", 200,
                   "#EXT-X-STREAM-INF:CODECS=\"avc1\"\nvideo/low.m3u8?i=640x360_1200000\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=7,RESOLUTION=2x2\nvideo/high.m3u8?i=9x9_9\n",
                   "auto " + kMasterUrl + " res=0x0\n"  // sorted by the variants' own bandwidths, 0 and 7
                   "playlist https://cdn.example.com/vod/video/low.m3u8?i=640x360_1200000 bw=1200000 res=640x360\n"
                   "playlist https://cdn.example.com/vod/video/high.m3u8?i=9x9_9 bw=7 res=2x2\n"},
        AnswerCase{"WithoutAnyQualityTheFirstRecordStays", 200,
                   "#EXT-X-STREAM-INF:CODECS=\"avc1\"\nb.m3u8\n#EXT-X-STREAM-INF:\na.m3u8\n",
                   "playlist https://cdn.example.com/vod/b.m3u8 bw=0 res=0x0\n"},
        AnswerCase{"NoVariantWithAUsableUrl", 200, "#EXT-X-STREAM-INF:BANDWIDTH=1\nnot a url\n",
                   "error assetNotPlayable\n"},
        AnswerCase{"VariantsWithoutUriLines", 200, "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n",
                   "error parsingFailed emptyMasterplaylist\n"},
        AnswerCase{"MediaPlaylistGivenAsMaster", 200, "#EXTM3U\n#EXTINF:4,\na.ts\n",
                   "error parsingFailed emptyMasterplaylist\n"},
        AnswerCase{"EmptyBody", 200, "", "error parsingFailed emptyMasterplaylist\n"},
        AnswerCase{"NoBody", 200, std::nullopt, "error emptyResponseData\n"},
        AnswerCase{"BodyIsNoText", 200, "#EXT-X-STREAM-INF:BANDWIDTH=1\n\xFF.m3u8\n", "error emptyResponseData\n"},
        AnswerCase{"Status404", 404, "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n", "error http 404 Not Found\n"},
        AnswerCase{"Status403", 403, "", "error http 403 Forbidden\n"},
        AnswerCase{"Status500", 500, "", "error http 500 Internal Server Error\n"},
        AnswerCase{"Status599", 599, std::nullopt, "error http 599 Server Error\n"},
        AnswerCase{"Status401WithAPlaylistIsParsed", 401, "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n",
                   "playlist https://cdn.example.com/vod/a.m3u8 bw=1 res=0x0\n"},
        AnswerCase{"Status410IsParsedToo", 410, "Gone", "error parsingFailed emptyMasterplaylist\n"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Without a response the transfer error decides the outcome: a time-out has an error of its own,
// while a refused connection keeps its code inside a network error.
TEST(LoaderTransport, TransferErrorsAndMissingResponses) {
    const auto timedOut = std::make_shared<net::NetError>(net::NetError::Code::timedOut, kMasterUrl);
    const auto refused = std::make_shared<net::NetError>(net::NetError::Code::cannotConnectToHost, kMasterUrl);
    EXPECT_EQ(test::describe(HlsContentLoader::handleTaskCompletion(std::nullopt, std::nullopt, timedOut)),
              "error timeout\n");
    EXPECT_EQ(test::describe(HlsContentLoader::handleTaskCompletion(std::nullopt, std::nullopt, refused)),
              "error network cannotConnectToHost\n");
    // With neither response nor transfer error, the body is ignored and an HTTP error without
    // status or text is given, which describe shows as two dashes.
    EXPECT_EQ(test::describe(HlsContentLoader::handleTaskCompletion(bytes("x"), std::nullopt, nullptr)),
              "error http - -\n");
}

// The three bodies would otherwise end in four records, one record and a parsing error, which
// shows that the deadline overrides success and failure alike.
TEST(LoaderTransport, ALoadPastItsDeadlineEndsAsATimeOutWhateverItsAnswer) {
    const net::HttpResponse response(200, *Url::fromString(kMasterUrl), {});
    const std::string oneVariant = "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n";
    for (const std::string& body : {kThree, oneVariant, std::string("#EXTM3U\n")}) {
        // A deadline of zero seconds has already passed when the answer is handled, so the test
        // needs no waiting.
        EXPECT_EQ(test::describe(HlsContentLoader::handleTaskCompletion(bytes(body), response, nullptr,
                                                                        HlsLoadDeadline::after(0))),
                  "error timeout\n")
            << body;
    }
    // Times no clock can count are no deadline at all, rather than one that has passed.
    for (const double seconds : {60.0, 1e300, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
        // 60 is an ordinary deadline still ahead. The other values don't fit an integer count of
        // clock ticks, yet the variant must come through just as it does for 60.
        EXPECT_EQ(test::describe(HlsContentLoader::handleTaskCompletion(bytes(oneVariant), response, nullptr,
                                                                        HlsLoadDeadline::after(seconds))),
                  "playlist https://cdn.example.com/vod/a.m3u8 bw=1 res=0x0\n")
            << seconds;
    }
}

// The logger is shared by the whole process, so the destination is registered before each test and
// removed after it; otherwise entries of later tests would still reach it.
class LoaderLogging : public testing::Test {
protected:
    void SetUp() override { Logger::addDestination(log_); }
    void TearDown() override { Logger::removeDestination(log_); }

    // Returns everything logged since SetUp, not just this call's lines, so a test that checks
    // exact counts should call it once. The loader's result is dropped because only the log
    // matters here.
    std::vector<test::LoaderLog::Entry> entriesFor(const std::string& body) {
        const net::HttpResponse response(200, *Url::fromString(kMasterUrl), {});
        HlsContentLoader::handleTaskCompletion(bytes(body), response, nullptr);
        return log_->entries();
    }

    std::shared_ptr<test::LoaderLog> log_ = std::make_shared<test::LoaderLog>();
};

// Both identical variants appear, numbered 1 and 2 within a single entry, although the records
// would keep only one of them. The resolution keeps its "RESOLUTION=" prefix and the frame rate 25
// is written as 25.0.
TEST_F(LoaderLogging, OneNumberedLinePerVariantDuplicatesIncluded) {
    const auto entries = entriesFor(
        "#EXT-X-STREAM-INF:BANDWIDTH=3500000,RESOLUTION=1920x1080,FRAME-RATE=25,CODECS=\"avc1,mp4a\"\nhd.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=3500000,RESOLUTION=1920x1080,FRAME-RATE=25,CODECS=\"avc1,mp4a\"\nhd.m3u8\n");
    // Must be an ASSERT: the lines below index into the vector, which would be undefined behaviour
    // if it were empty.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "HlsContentLoader.info.qualities");
    const std::string line = "name: fullHD, bandwidth: 3500000, resolution: RESOLUTION=1920x1080, codecs: avc1,mp4a, "
                             "frame-rate: 25.0, url: https://cdn.example.com/vod/hd.m3u8";
    EXPECT_EQ(entries[0].params, (std::vector<std::string>{"1 - " + line + "\n2 - " + line}));
}

// The only variant has neither bandwidth nor resolution, so a second entry follows the usual list.
// The order of the two is part of the check.
TEST_F(LoaderLogging, NoQualityInformationIsLoggedBeforeTheFirstRecordIsTaken) {
    const auto entries = entriesFor("#EXT-X-STREAM-INF:CODECS=\"x\"\nonly.m3u8\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "HlsContentLoader.info.qualities");
    EXPECT_EQ(entries[1].key, "HlsContentLoader.info.noQualitiesInfo");
    EXPECT_EQ(entries[1].params, (std::vector<std::string>{"PLAYLIST", kMasterUrl, "EXCEPTION"}));
}

}  // namespace
}  // namespace zuvo
