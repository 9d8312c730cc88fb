/*
 * Feeds short playlist texts to the media playlist parser and compares what comes out with
 * expected values. Most grammar rules are rows of data: one parameterized test parses each row and
 * compares a one-line-per-segment summary of the whole playlist, so a stray field fails a row as
 * surely as a missing one. The plain tests after the tables cover what a summary can't show:
 * whether two entries are the same object, when the callback runs, what a second parse into one
 * playlist changes, and which objects and texts may outlive others. The last ones use large inputs
 * to push the shared storage over its block and chunk edges.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"
#include "Packages/M3U8Handler/Parser/M3U8SegmentStorage.h"
#include "PlaylistSummary.h"

namespace zuvo {
namespace {

using namespace std::string_literals;

// One row of the grammar tables. The two texts are std::string so that a row can hold NUL bytes,
// as the row built from s-suffixed literals does; a plain char pointer would end at the first NUL.
struct MediaCase {
    // Also becomes the last part of the test's name, through the lambda at the end of each table,
    // so it must be unique within its table and made of letters and digits.
    const char* name;
    std::string text;
    // An absent value is written as "-", so title=- (no title) differs from title="" (an empty
    // one). The disc and range parts appear just for segments that have them.
    std::string expected;  // test::describe() of the parsed playlist
};

// GoogleTest finds this overload through the argument's namespace and uses it when it prints a
// parameter. Without it a failure would show the raw bytes of the struct instead of the row's
// name.
void PrintTo(const MediaCase& c, std::ostream* os) { *os << c.name; }

// Holds no state, since a row is all the input a test needs. Both tables below instantiate this
// one suite, and their different prefixes keep the generated test names apart.
class MediaGrammar : public testing::TestWithParam<MediaCase> {};

TEST_P(MediaGrammar, ParsesAsAccepted) {
    // With nullptr for the playlist the parser makes one and returns it. The builder is a
    // temporary that is gone after this statement, so the playlist must not depend on it.
    const auto playlist = M3U8ManifestBuilder().parseMediaPlaylistFromString(GetParam().text, nullptr);
    EXPECT_EQ(test::describe(*playlist), GetParam().expected);
}

// Start of most rows. It is a std::string, not a literal, so that + can join it with the literals
// that follow. It has no media sequence tag, so the segments after it are numbered from 0.
const std::string kHead = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n";
// The summary line that belongs to kHead: version 3, target duration 10 and no sequence. A change
// to one of the two constants needs the same change in the other.
const std::string kHeadSummary = "version=3 target=10 sequence=-\n";

// Some rows worked through. "10:20" as target duration gives 20, the digits after the last colon,
// while "-5" as media sequence gives none, so numbering starts at 0. "1:2@3@4" splits at the last
// @: the start is 4 and what stands before it is no number, hence range=-@4. "700@0" ends at byte
// 700, so a bare "700" for the same a.ts next becomes 700@700. A range or discontinuity tag
// between an INF line and its URI belongs to that segment; one after the URI waits for the next
// segment.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaGrammar,
    testing::Values(
        MediaCase{"SequenceNumbersFollowTheMediaSequenceTag",
                  "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:100\n"
                  "#EXTINF:9.009,\na.ts\n#EXTINF:9.009,Second\nb.ts\n#EXT-X-ENDLIST\n",
                  "version=3 target=10 sequence=100\n"
                  "seq=100 dur=9.009 title=\"\" path=\"a.ts\"\n"
                  "seq=101 dur=9.009 title=\"Second\" path=\"b.ts\"\n"},
        MediaCase{"InfWithoutCommaTakesANumberAsTheDurationWithNoTitle",
                  kHead + "#EXTINF:10\na.ts\n#EXTINF:3.2\nb.ts\n",
                  kHeadSummary + "seq=0 dur=10 title=- path=\"a.ts\"\nseq=1 dur=3.2 title=- path=\"b.ts\"\n"},
        MediaCase{"InfWithoutCommaOrNumberHasNoDurationAndIsItsOwnTitle",
                  kHead + "#EXTINF:ten\na.ts\n#EXTINF: 5\nb.ts\n",
                  kHeadSummary + "seq=0 dur=- title=\"#EXTINF:ten\" path=\"a.ts\"\n"
                                 "seq=1 dur=- title=\"#EXTINF: 5\" path=\"b.ts\"\n"},
        MediaCase{"TitleWithCommaKeepsTheDuration", kHead + "#EXTINF:10.5,Episode 1, part 2\na.ts\n",
                  kHeadSummary + "seq=0 dur=10.5 title=\"Episode 1, part 2\" path=\"a.ts\"\n"},
        MediaCase{"TitleWithColon", kHead + "#EXTINF:10.5,A: B\na.ts\n",
                  kHeadSummary + "seq=0 dur=10.5 title=\"A: B\" path=\"a.ts\"\n"},
        MediaCase{"DurationWithBlankIsNoNumber", kHead + "#EXTINF: 5,x\na.ts\n",
                  kHeadSummary + "seq=0 dur=- title=\"x\" path=\"a.ts\"\n"},
        MediaCase{"ByteRangeWithAndWithoutOffset",
                  kHead + "#EXTINF:4,\n#EXT-X-BYTERANGE:700@0\na.ts\n#EXTINF:4,\n#EXT-X-BYTERANGE:700\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" range=700@0\n"
                                 "seq=1 dur=4 title=\"\" path=\"a.ts\" range=700@700\n"},
        MediaCase{"ByteRangeGreedyGroups", kHead + "#EXTINF:4,\n#EXT-X-BYTERANGE:1:2@3@4\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" range=-@4\n"},
        MediaCase{"NonNumericVersionGivesNoneAndNoError",
                  "#EXTM3U\n#EXT-X-VERSION:abc\n#EXTINF:1,\na.ts\n",
                  "version=- target=- sequence=-\nseq=0 dur=1 title=\"\" path=\"a.ts\"\n"},
        MediaCase{"NumericTagsTakeTheDigitsAfterTheLastColon",
                  "#EXT-X-VERSION:7abc\n#EXT-X-TARGETDURATION:10:20\n#EXT-X-MEDIA-SEQUENCE:-5\n#EXTINF:1,\na.ts\n",
                  "version=7 target=20 sequence=-\nseq=0 dur=1 title=\"\" path=\"a.ts\"\n"},
        MediaCase{"DiscontinuityBetweenUriAndNextInfMarksTheNextSegment",
                  kHead + "#EXTINF:4,\na.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:4,\nb.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\"\n"
                                 "seq=1 dur=4 title=\"\" path=\"b.ts\" disc\n"},
        MediaCase{"DiscontinuityBetweenInfAndUriMarksThatSegment",
                  kHead + "#EXTINF:4,\na.ts\n#EXTINF:4,\n#EXT-X-DISCONTINUITY\nb.ts\n#EXTINF:4,\nc.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\"\n"
                                 "seq=1 dur=4 title=\"\" path=\"b.ts\" disc\n"
                                 "seq=2 dur=4 title=\"\" path=\"c.ts\"\n"},
        MediaCase{"ByteRangeAndDiscontinuityBeforeAnyInfGoToTheFirstSegment",
                  "#EXTM3U\n#EXT-X-DISCONTINUITY\n#EXT-X-BYTERANGE:10@5\n#EXTINF:4,\na.ts\n#EXTINF:4,\nb.ts\n",
                  "version=- target=- sequence=-\n"
                  "seq=0 dur=4 title=\"\" path=\"a.ts\" disc range=10@5\n"
                  "seq=1 dur=4 title=\"\" path=\"b.ts\"\n"},
        MediaCase{"ByteRangeBeforeTheNextInfBelongsToTheNextSegment",
                  kHead + "#EXTINF:4,\n#EXT-X-BYTERANGE:10@0\na.ts\n#EXT-X-BYTERANGE:20@10\n#EXTINF:4,\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" range=10@0\n"
                                 "seq=1 dur=4 title=\"\" path=\"a.ts\" range=20@10\n"},
        MediaCase{"DiscontinuitySequenceTagIsNoDiscontinuity",
                  kHead + "#EXT-X-DISCONTINUITY-SEQUENCE:4\n#EXTINF:4,\na.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:4,\nb.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\"\nseq=1 dur=4 title=\"\" path=\"b.ts\" disc\n"},
        MediaCase{"LongerTagNamesMatchNoShorterTag",
                  "#EXT-X-VERSIONS:9\n#EXT-X-TARGETDURATIONS:9\n#EXT-X-MEDIA-SEQUENCES:9\n#EXTINF:4,\n"
                  "#EXT-X-BYTERANGES:7@1\n#EXTINFO:5,x\na.ts\n",
                  "version=- target=- sequence=-\nseq=0 dur=4 title=\"\" path=\"a.ts\"\n"},
        MediaCase{"TagNamesEndAtAColonTheLineEndOrABlank",
                  kHead + "#EXT-X-DISCONTINUITY \n#EXTINF:4,\na.ts\n#EXT-X-DISCONTINUITY\r\n#EXTINF:4,\nb.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" disc\nseq=1 dur=4 title=\"\" path=\"b.ts\" disc\n"},
        MediaCase{"InfWithoutUriLineGivesNoSegment", kHead + "#EXTINF:4,\n#EXT-X-ENDLIST\n",
                  kHeadSummary + "error emptyMediaplaylist\n"},
        MediaCase{"UriBeforeAnyInfIsIgnored", kHead + "stray.ts\n#EXTINF:4,\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\"\n"},
        MediaCase{"CommentsBlankLinesAndUnknownTagsAreSkipped",
                  kHead + "#EXTINF:4,\n# a comment\n\n#EXT-X-KEY:METHOD=NONE\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\"\n"},
        MediaCase{"BlanksAreKeptInUriLines", kHead + "#EXTINF:4,\n a.ts \n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\" a.ts \"\n"},
        MediaCase{"TagsWithoutValue",
                  "#EXT-X-VERSION:\n#EXT-X-TARGETDURATION\n#EXT-X-MEDIA-SEQUENCE:\n#EXT-X-BYTERANGE:\n"
                  "#EXTINF:\na.ts\n#EXTINF:,\nb.ts\n",
                  "version=- target=- sequence=-\n"
                  "seq=0 dur=- title=\"#EXTINF:\" path=\"a.ts\"\n"
                  "seq=1 dur=- title=\"\" path=\"b.ts\"\n"},
        MediaCase{"NumbersOutOfRange",
                  "#EXT-X-MEDIA-SEQUENCE:99999999999999999999\n#EXTINF:1e50,\n"
                  "#EXT-X-BYTERANGE:99999999999999999999@5\na.ts\n",
                  "version=- target=- sequence=-\nseq=0 dur=inf title=\"\" path=\"a.ts\" range=-@5\n"},
        // Byte ranges in ASCII digits are read directly up to 18 digits; longer ones, and any
        // other shape, by the general rule.
        MediaCase{"ByteRangeDigitsAtTheEdgesOfTheDirectReading",
                  "#EXTINF:1,\n#EXT-X-BYTERANGE:999999999999999999@0\na.ts\n"
                  "#EXTINF:1,\n#EXT-X-BYTERANGE:9999999999999999999@7\nb.ts\n"
                  "#EXTINF:1,\n#EXT-X-BYTERANGE:0001@000000000000000000002\nc.ts\n"
                  "#EXTINF:1,\n#EXT-X-BYTERANGE:5@\nd.ts\n"
                  "#EXTINF:1,\n#EXT-X-BYTERANGE:5@6x\ne.ts\n"
                  "#EXTINF:1,\n#EXT-X-BYTERANGE:5 \nf.ts\n",
                  "version=- target=- sequence=-\n"
                  "seq=0 dur=1 title=\"\" path=\"a.ts\" range=999999999999999999@0\n"
                  "seq=1 dur=1 title=\"\" path=\"b.ts\" range=-@7\n"
                  "seq=2 dur=1 title=\"\" path=\"c.ts\" range=1@2\n"
                  "seq=3 dur=1 title=\"\" path=\"d.ts\" range=5@-\n"
                  "seq=4 dur=1 title=\"\" path=\"e.ts\" range=5@-\n"
                  "seq=5 dur=1 title=\"\" path=\"f.ts\"\n"},
        // Durations of four to six characters are read at their places, others in general.
        MediaCase{"DurationsAroundTheMillisecondShape",
                  "#EXTINF:8.200,\na.ts\n#EXTINF:18.250,\nb.ts\n#EXTINF:100.500,\nc.ts\n#EXTINF:9.50,\nd.ts\n"
                  "#EXTINF:9:500,\ne.ts\n#EXTINF:1234567,\nf.ts\n#EXTINF:+8.200,\ng.ts\n#EXTINF:-1,\nh.ts\n",
                  "version=- target=- sequence=-\n"
                  "seq=0 dur=8.2 title=\"\" path=\"a.ts\"\nseq=1 dur=18.25 title=\"\" path=\"b.ts\"\n"
                  "seq=2 dur=100.5 title=\"\" path=\"c.ts\"\nseq=3 dur=9.5 title=\"\" path=\"d.ts\"\n"
                  "seq=4 dur=- title=\"\" path=\"e.ts\"\nseq=5 dur=1234567 title=\"\" path=\"f.ts\"\n"
                  "seq=6 dur=8.2 title=\"\" path=\"g.ts\"\nseq=7 dur=-1 title=\"\" path=\"h.ts\"\n"},
        MediaCase{"SequenceCounterStopsAtTheTopOfTheRange",
                  "#EXT-X-MEDIA-SEQUENCE:9223372036854775807\n#EXTINF:1,\na.ts\n#EXTINF:1,\nb.ts\n",
                  "version=- target=- sequence=9223372036854775807\n"
                  "seq=9223372036854775807 dur=1 title=\"\" path=\"a.ts\"\n"
                  "seq=9223372036854775807 dur=1 title=\"\" path=\"b.ts\"\n"},
        MediaCase{"CrLfAndCrOnlyLineEndsReadLikeLf",
                  "#EXTM3U\r\n#EXT-X-TARGETDURATION:6\r\n#EXTINF:5,t\r\na.ts\r\n#EXTINF:6,\rb.ts\r",
                  "version=- target=6 sequence=-\n"
                  "seq=0 dur=5 title=\"t\" path=\"a.ts\"\nseq=1 dur=6 title=\"\" path=\"b.ts\"\n"},
        MediaCase{"NulBytesAndInvalidUtf8PassThrough",
                  "#EXTINF:5,a\0b\xFF\n\xC3(x.ts\n"s,
                  "version=- target=- sequence=-\nseq=0 dur=5 title=\"a\0b\xFF\" path=\"\xC3(x.ts\"\n"s},
        MediaCase{"EmptyDocument", "", "version=- target=- sequence=-\nerror emptyMediaplaylist\n"}),
    [](const testing::TestParamInfo<MediaCase>& info) { return std::string(info.param.name); });

// A sub-range without an offset continues the previous segment's sub-range of the same resource;
// where there is nothing to continue, its start stays unknown.
INSTANTIATE_TEST_SUITE_P(
    ImplicitSubrangeOffsets, MediaGrammar,
    testing::Values(
        MediaCase{"ChainOfImplicitOffsetsOnOneResource",
                  kHead + "#EXTINF:4,\n#EXT-X-BYTERANGE:100@50\na.ts\n#EXTINF:4,\n#EXT-X-BYTERANGE:200\na.ts\n"
                          "#EXTINF:4,\n#EXT-X-BYTERANGE:300\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" range=100@50\n"
                                 "seq=1 dur=4 title=\"\" path=\"a.ts\" range=200@150\n"
                                 "seq=2 dur=4 title=\"\" path=\"a.ts\" range=300@350\n"},
        MediaCase{"ExplicitOffsetRestartsTheChain",
                  kHead + "#EXTINF:4,\n#EXT-X-BYTERANGE:100@0\na.ts\n#EXTINF:4,\n#EXT-X-BYTERANGE:10@500\na.ts\n"
                          "#EXTINF:4,\n#EXT-X-BYTERANGE:10\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" range=100@0\n"
                                 "seq=1 dur=4 title=\"\" path=\"a.ts\" range=10@500\n"
                                 "seq=2 dur=4 title=\"\" path=\"a.ts\" range=10@510\n"},
        MediaCase{"AnotherResourceHasNothingToContinue",
                  kHead + "#EXTINF:4,\n#EXT-X-BYTERANGE:100@0\na.ts\n#EXTINF:4,\n#EXT-X-BYTERANGE:100\nb.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" range=100@0\n"
                                 "seq=1 dur=4 title=\"\" path=\"b.ts\" range=100@-\n"},
        MediaCase{"PreviousSegmentWithoutRangeOrWithUnknownStart",
                  kHead + "#EXTINF:4,\na.ts\n#EXTINF:4,\n#EXT-X-BYTERANGE:100\na.ts\n"
                          "#EXTINF:4,\n#EXT-X-BYTERANGE:100\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\"\n"
                                 "seq=1 dur=4 title=\"\" path=\"a.ts\" range=100@-\n"
                                 "seq=2 dur=4 title=\"\" path=\"a.ts\" range=100@-\n"},
        MediaCase{"FirstSegmentHasNoPreviousRange", kHead + "#EXTINF:4,\n#EXT-X-BYTERANGE:100\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" range=100@-\n"},
        MediaCase{"RangeTagBeforeTheInfAndAcrossADiscontinuity",
                  kHead + "#EXT-X-BYTERANGE:100@0\n#EXTINF:4,\na.ts\n#EXT-X-DISCONTINUITY\n"
                          "#EXT-X-BYTERANGE:100\n#EXTINF:4,\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" range=100@0\n"
                                 "seq=1 dur=4 title=\"\" path=\"a.ts\" disc range=100@100\n"},
        MediaCase{"EndPastTheIntegerRangeStaysUnknown",
                  kHead + "#EXTINF:4,\n#EXT-X-BYTERANGE:9223372036854775807@1\na.ts\n"
                          "#EXTINF:4,\n#EXT-X-BYTERANGE:1\na.ts\n",
                  kHeadSummary + "seq=0 dur=4 title=\"\" path=\"a.ts\" range=9223372036854775807@1\n"
                                 "seq=1 dur=4 title=\"\" path=\"a.ts\" range=1@-\n"}),
    [](const testing::TestParamInfo<MediaCase>& info) { return std::string(info.param.name); });

// One INF line makes one segment object, and each URI line after it writes its path and number
// into that object and appends it. After "a.ts" and "b.ts" the list holds the same pointer twice,
// so entry 0 also reads "b.ts" with sequence 1, and "a.ts" is gone from both.
TEST(MediaParser, AFurtherUriLineAppendsTheSameSegmentAgain) {
    const auto playlist =
        M3U8ManifestBuilder().parseMediaPlaylistFromString("#EXTINF:5,\na.ts\nb.ts\n", nullptr);
    // ASSERT rather than EXPECT, because the lines below index entry 1 and must not run on a
    // shorter list.
    ASSERT_EQ(playlist->getSegmentCount(), 2);
    // Compares the pointers, not the contents: two equal but separate segments would fail here.
    EXPECT_EQ(playlist->getSegment(0), playlist->getSegment(1));
    EXPECT_EQ(playlist->getSegment(1)->path, "b.ts");
    EXPECT_EQ(playlist->getSegment(1)->sequence, 1);
}

// Fixes what a callback may rely on. When it runs, the segment already has its path and its link
// to the playlist, and it is already the last entry of the list, so code in the callback can look
// at the playlist as filled so far.
TEST(MediaParser, SegmentsReferToTheirPlaylistAndCallbacksFollowFileOrder) {
    auto playlist = std::make_shared<M3U8MediaPlaylist>();
    std::vector<std::string> seen;
    // The returned pointer isn't needed, as the parser fills the playlist passed in. The
    // comparison in the callback shows that segments link to this very object and not to a copy.
    M3U8ManifestBuilder().parseMediaPlaylistFromString(
        "#EXTINF:1,\na.ts\n#EXTINF:2,\nb.ts\n", playlist,
        [&](const std::shared_ptr<M3U8MediaSegment>& segment) {
            seen.push_back(segment->path->str());
            EXPECT_EQ(segment->getMediaPlaylist(), playlist);
            // Holds just because the segment is appended before the callback is called; with the
            // two steps swapped, back() would still be the previous segment, or the list would be
            // empty.
            EXPECT_EQ(playlist->segments.back(), segment);
        });
    // Checks the order, and also that the callback ran at all: the expectations inside it would
    // pass unnoticed if it were not called.
    EXPECT_EQ(seen, (std::vector<std::string>{"a.ts", "b.ts"}));
}

// A parse doesn't reset the playlist it is given. The second text has no version tag, so version 4
// from the first stays, while its target duration is added.
TEST(MediaParser, ParsingTwiceIntoOnePlaylistAppendsAndOverwritesOnlyTheTagsMet) {
    auto playlist = std::make_shared<M3U8MediaPlaylist>();
    M3U8ManifestBuilder builder;
    builder.parseMediaPlaylistFromString("#EXT-X-VERSION:4\n#EXTINF:2.5,\na.ts\n", playlist);
    builder.parseMediaPlaylistFromString("#EXT-X-TARGETDURATION:4\n#EXTINF:4,\nb.ts\n", playlist);
    // Both segments have seq=0: the running number starts again with each parse and doesn't go on
    // from the segments already in the list.
    EXPECT_EQ(test::describe(*playlist),
              "version=4 target=4 sequence=-\n"
              "seq=0 dur=2.5 title=\"\" path=\"a.ts\"\nseq=0 dur=4 title=\"\" path=\"b.ts\"\n");
    // The sum over the segments of both parses, 2.5 + 4.
    EXPECT_FLOAT_EQ(playlist->duration(), 6.5f);
}

// Keeps a single segment while the playlist, the parser and the other two segments go away. The
// segment must stay readable by itself, and its link to the playlist must not keep the playlist
// alive.
TEST(MediaParser, SegmentsOutliveTheirPlaylistAndParser) {
    std::shared_ptr<M3U8MediaSegment> kept;
    {
        // The title is too long for a std::string to hold within the object itself, so its bytes
        // lie in separate memory that must live as long as the segment does.
        const auto playlist = M3U8ManifestBuilder().parseMediaPlaylistFromString(
            "#EXTINF:1,\na.ts\n#EXTINF:2,\nb.ts\n#EXTINF:3,one that does not fit the short-string buffer\nc.ts\n",
            nullptr);
        kept = playlist->getSegment(2);
    }
    EXPECT_EQ(kept->title, "one that does not fit the short-string buffer");
    // The link reads as null once the playlist is destroyed. Code that holds on to a segment
    // therefore has to check the result before using it.
    EXPECT_EQ(kept->getMediaPlaylist(), nullptr);
}

// Texts live in storage shared by the parse's segments: a copy, a moved-out text and a whole
// copied segment must own their bytes once every segment is gone (ASan reads freed storage).
TEST(MediaParser, TextsTakenOutOfSegmentsOwnTheirBytes) {
    // Declared outside the block, so that the three values outlive the playlist and are read after
    // its segments are destroyed.
    std::optional<M3U8String> copied, moved;
    std::optional<M3U8MediaSegment> segmentCopy;
    {
        std::string text;
        // A hundred segments put many texts next to each other in storage, and the index in each
        // title and path tells at once whether a text was mixed up with its neighbour's.
        for (int i = 0; i < 100; ++i) text += "#EXTINF:1,title " + std::to_string(i) + "\nsegment_" + std::to_string(i) + ".ts\n";
        const auto playlist = M3U8ManifestBuilder().parseMediaPlaylistFromString(text, nullptr);
        copied = playlist->getSegment(40)->path;
        // Moves out of a segment that stays in the list. The move must not simply hand over a
        // pointer into the shared storage, since that goes away with the segments at the end of
        // the block.
        moved = std::move(playlist->getSegment(41)->title);
        // Copies the segment object itself, not the pointer to it, so its path and title have to
        // become texts of their own as well.
        segmentCopy.emplace(*playlist->getSegment(99));
        // A view, unlike a copy, owns nothing and is valid while the segment lives, so it is used
        // inside the block and not kept.
        const std::string_view viewWhileAlive = *playlist->getSegment(0)->path;
        EXPECT_EQ(viewWhileAlive, "segment_0.ts");
        // The new content has the same length, so the string overwrites its buffer in place. A
        // segment text that pointed into the source would now read as a row of x.
        text.assign(text.size(), 'x');  // the parsed texts do not point into the source either
        EXPECT_EQ(playlist->getSegment(1)->path, "segment_1.ts");
    }
    EXPECT_EQ(copied, "segment_40.ts");
    EXPECT_EQ(moved, "title 41");
    EXPECT_EQ(segmentCopy->path, "segment_99.ts");
    EXPECT_EQ(segmentCopy->title, "title 99");
    // Starts with a text of its own, so that the assignment has to replace existing content, a
    // different path from filling an empty value.
    M3U8String assigned = "own";
    assigned = *copied;
    EXPECT_EQ(assigned.str(), "segment_40.ts");
}

// Numbers run from the media sequence, so entry i has sequence 7 + i; the last entry sampled,
// 4985, has 4992. Samples 997 apart spread six checks over the whole list.
TEST(MediaParser, ManySegmentsKeepTheirOrderAcrossAllocationBlocks) {
    std::string text = "#EXT-X-MEDIA-SEQUENCE:7\n";
    for (int i = 0; i < 5000; ++i) text += "#EXTINF:2,\ns" + std::to_string(i) + ".ts\n";
    const auto playlist = M3U8ManifestBuilder().parseMediaPlaylistFromString(text, nullptr);
    ASSERT_EQ(playlist->getSegmentCount(), 5000);
    for (int i = 0; i < 5000; i += 997) {
        EXPECT_EQ(playlist->getSegment(i)->path, "s" + std::to_string(i) + ".ts");
        EXPECT_EQ(playlist->getSegment(i)->sequence, 7 + i);
    }
    // 5000 segments of 2 seconds. The total and the sums on the way to it are whole numbers that a
    // float holds exactly.
    EXPECT_FLOAT_EQ(playlist->duration(), 10000.0f);
}

// Past a few MiB the storage takes its large chunks; a title longer than one gets a chunk of
// its own size. Each segment and text must stay whole across those edges, also when a segment
// outlives the others (ASan reads freed or overrun storage).
TEST(MediaParser, SegmentsAndTextsStayWholeInLargeChunks) {
    // A hundred bytes more than a large chunk, taken from the storage's own constant so that the
    // title stays too long if the chunk size changes.
    const std::string longTitle(M3U8SegmentStorage::kLargeChunk + 100, 't');
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        // Segment 25000 gets the long title in the middle of ordinary ones, so storage is already
        // well filled before it and goes on being used after it.
        text += "#EXTINF:2," + (i == 25000 ? longTitle : "title " + std::to_string(i)) + "\ns" + std::to_string(i) + ".ts\n";
    }
    std::shared_ptr<M3U8MediaSegment> last;
    {
        const auto playlist = M3U8ManifestBuilder().parseMediaPlaylistFromString(text, nullptr);
        ASSERT_EQ(playlist->getSegmentCount(), 40000);
        for (int i = 0; i < 40000; i += 1999) {
            EXPECT_EQ(playlist->getSegment(i)->path, "s" + std::to_string(i) + ".ts");
            if (i != 25000) EXPECT_EQ(playlist->getSegment(i)->title, "title " + std::to_string(i));
        }
        EXPECT_EQ(playlist->getSegment(25000)->title, longTitle);
        // The neighbour right after the oversized text shows that ordinary allocation resumes
        // properly behind it.
        EXPECT_EQ(playlist->getSegment(25001)->title, "title 25001");
        // Keeps the last segment past the end of the block, where the playlist and the other
        // segments are released. Its path and title must remain readable from storage that it once
        // shared with them.
        last = playlist->getSegment(39999);
    }
    EXPECT_EQ(last->path, "s39999.ts");
    EXPECT_EQ(last->title, "title 39999");
}

}  // namespace
}  // namespace zuvo
