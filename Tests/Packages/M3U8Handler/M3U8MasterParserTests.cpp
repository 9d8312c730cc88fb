/*
 * Parses master playlists from strings and compares the result with a text summary of its
 * variants, renditions, I-frame streams and errors. The table fixes what the grammar accepts and
 * which fallback each damaged field gets. The tests after it cover what a summary cannot show:
 * when the variant callback runs, whether a parse nested in that callback disturbs the outer one,
 * and whether the search for delimiters stays within its line. A playlist without variants still
 * gives a master object, which carries an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"
#include "PlaylistSummary.h"

namespace zuvo {
namespace {

// Failures are part of the summary text too, so accepted and rejected playlists share one table.
struct MasterCase {
    const char* name;
    std::string text;
    std::string expected;  // test::describe() of the parsed master
};

// Makes GoogleTest name the case in its output instead of dumping the bytes of the struct.
void PrintTo(const MasterCase& c, std::ostream* os) { *os << c.name; }

class MasterGrammar : public testing::TestWithParam<MasterCase> {};

// The whole summary is compared, so an extra variant or rendition fails a case just as a wrong
// field does.
TEST_P(MasterGrammar, ParsesAsAccepted) {
    const auto master = M3U8ManifestBuilder().parseMasterPlaylistFromString(GetParam().text);
    EXPECT_EQ(test::describe(*master), GetParam().expected);
}

// Absent and unreadable fields differ: a variant tag with no attributes keeps id 0 and no
// bandwidth, while one with attributes gets id -1 for a missing PROGRAM-ID and bandwidth 0 for a
// value such as abc. A resolution with one number uses it for both sides, so 1280 gives 1280x1280
// and x720 gives 720x720; an upper-case X does not separate, and the result is 0x0. A variant
// takes the first non-blank line after its tag as its URI. Trailing blanks are cut from that line,
// leading ones are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, MasterGrammar,
    testing::Values(
        MasterCase{"QuotedCodecsKeepTheirComma",
                   "#EXTM3U\n#EXT-X-STREAM-INF:PROGRAM-ID=1,BANDWIDTH=800000,RESOLUTION=640x360,"
                   "CODECS=\"avc1.4d401f,mp4a.40.2\"\nlow.m3u8\n",
                   "variant id=1 bw=800000 res=640x360 codecs=\"avc1.4d401f,mp4a.40.2\" fps=- path=\"low.m3u8\"\n"},
        MasterCase{"UnparseableNumbersFallBack", "#EXT-X-STREAM-INF:BANDWIDTH=abc\na.m3u8\n",
                   "variant id=-1 bw=0 res=0x0 codecs=- fps=- path=\"a.m3u8\"\n"},
        MasterCase{"VariantTagWithoutAttributesKeepsInitialFields", "#EXT-X-STREAM-INF:\na.m3u8\n",
                   "variant id=0 bw=- res=0x0 codecs=- fps=- path=\"a.m3u8\"\n"},
        MasterCase{"VariantWithoutUriLineGivesNoVariant",
                   "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n", "error emptyMasterplaylist\n"},
        MasterCase{"UriBeforeAnyVariantTagIsIgnored",
                   "first.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=5\na.m3u8\n",
                   "variant id=-1 bw=5 res=0x0 codecs=- fps=- path=\"a.m3u8\"\n"},
        MasterCase{"FrameRateAndResolutionForms",
                   "#EXT-X-STREAM-INF:BANDWIDTH=1,FRAME-RATE=29.970,RESOLUTION=1280\na\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=2,FRAME-RATE=fast,RESOLUTION=1920X1080\nb\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=3,RESOLUTION=x720\nc\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=4,RESOLUTION=wxh\nd\n",
                   "variant id=-1 bw=1 res=1280x1280 codecs=- fps=29.97 path=\"a\"\n"
                   "variant id=-1 bw=2 res=0x0 codecs=- fps=- path=\"b\"\n"
                   "variant id=-1 bw=3 res=720x720 codecs=- fps=- path=\"c\"\n"
                   "variant id=-1 bw=4 res=0x0 codecs=- fps=- path=\"d\"\n"},
        MasterCase{"AStrayUriLineNamesNoVariant",
                   "#EXT-X-STREAM-INF:BANDWIDTH=7\na.m3u8\nb.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=8\nc.m3u8\n",
                   "variant id=-1 bw=7 res=0x0 codecs=- fps=- path=\"a.m3u8\"\n"
                   "variant id=-1 bw=8 res=0x0 codecs=- fps=- path=\"c.m3u8\"\n"},
        MasterCase{"BlankLinesAndTrailingBlanksAreNoPartOfUris",
                   "#EXT-X-STREAM-INF:BANDWIDTH=7\n  \t\na.m3u8  \n \n#EXT-X-STREAM-INF:BANDWIDTH=8\n\tb.m3u8\t\n",
                   "variant id=-1 bw=7 res=0x0 codecs=- fps=- path=\"a.m3u8\"\n"
                   "variant id=-1 bw=8 res=0x0 codecs=- fps=- path=\"\tb.m3u8\"\n"},
        MasterCase{"BlanksAroundAttributeNames",
                   "#EXT-X-STREAM-INF:BANDWIDTH=1280000, RESOLUTION=640x360,\tCODECS=\"avc1\", PROGRAM-ID=2\na.m3u8\n",
                   "variant id=2 bw=1280000 res=640x360 codecs=\"avc1\" fps=- path=\"a.m3u8\"\n"},
        MasterCase{"RenditionFlagsAfterABlank",
                   "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"en\", DEFAULT=YES, AUTOSELECT=YES,URI=\"en.m3u8\"\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n",
                   "audio group=\"a\" lang=\"\" name=\"en\" auto=1 default=1 uri=\"en.m3u8\"\n"
                   "variant id=-1 bw=1 res=0x0 codecs=- fps=- path=\"a.m3u8\"\n"},
        MasterCase{"LongerTagNamesMatchNoShorterTag",
                   "#EXT-X-STREAM-INFO:BANDWIDTH=9\nx.m3u8\n#EXT-X-MEDIAS:TYPE=AUDIO,URI=\"a\"\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n",
                   "variant id=-1 bw=1 res=0x0 codecs=- fps=- path=\"a.m3u8\"\n"},
        MasterCase{"Renditions",
                   "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"Main, 5.1\",LANGUAGE=\"en\",AUTOSELECT=YES,"
                   "DEFAULT=NO,URI=\"a/en.m3u8?x=1,y=2\"\n"
                   "#EXT-X-MEDIA:TYPE=subtitles,GROUP-ID=\"subs\",NAME=\"Deutsch\",AUTOSELECT=1,DEFAULT=0,"
                   "FORCED=maybe,URI=\"s/de.m3u8\"\n"
                   "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"No URI\"\n"
                   "#EXT-X-MEDIA:TYPE=VIDEO,GROUP-ID=\"v\",URI=\"v.m3u8\"\n"
                   "#EXT-X-MEDIA:GROUP-ID=\"x\",URI=\"x.m3u8\"\n"
                   "#EXT-X-MEDIA-SEQUENCE:4\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n",
                   "audio group=\"aac\" lang=\"en\" name=\"Main, 5.1\" auto=1 default=0 uri=\"a/en.m3u8?x=1,y=2\"\n"
                   "subtitles group=\"subs\" lang=\"\" name=\"Deutsch\" auto=1 default=0 forced=0 uri=\"s/de.m3u8\"\n"
                   "variant id=-1 bw=1 res=0x0 codecs=- fps=- path=\"a.m3u8\"\n"},
        MasterCase{"IFrameStreams",
                   "#EXT-X-I-FRAME-STREAM-INF:AVERAGE-BANDWIDTH=80000,BANDWIDTH=90000,CODECS=\"avc1.4d401f\","
                   "RESOLUTION=1280x720,URI=\"i720.m3u8\"\n"
                   "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=many\n"
                   "#EXT-X-I-FRAME-STREAM-INF:\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n",
                   "iframe avg=80000 bw=90000 codecs=\"avc1.4d401f\" res=1280x720 uri=\"i720.m3u8\"\n"
                   "iframe avg=0 bw=0 codecs=\"\" res=0x0 uri=-\n"
                   "variant id=-1 bw=1 res=0x0 codecs=- fps=- path=\"a.m3u8\"\n"},
        MasterCase{"QuotedUriWithEqualsAndCrLfLineEnds",
                   "#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=1280000,CODECS=\"avc1.4d401f,mp4a.40.2\","
                   "RESOLUTION=1280x720,FRAME-RATE=29.970,AUDIO=\"a\",PROGRAM-ID=1\r\nv720.m3u8?token=a=b\r\n",
                   "variant id=1 bw=1280000 res=1280x720 codecs=\"avc1.4d401f,mp4a.40.2\" fps=29.97 "
                   "path=\"v720.m3u8?token=a=b\"\n"},
        MasterCase{"LaterAttributeReplacesEarlier", "#EXT-X-STREAM-INF:BANDWIDTH=1,BANDWIDTH=2\na\n",
                   "variant id=-1 bw=2 res=0x0 codecs=- fps=- path=\"a\"\n"},
        MasterCase{"MediaPlaylistGivesNoVariant", "#EXTM3U\n#EXTINF:4,\na.ts\n", "error emptyMasterplaylist\n"},
        MasterCase{"EmptyDocument", "", "error emptyMasterplaylist\n"}),
    [](const testing::TestParamInfo<MasterCase>& info) { return std::string(info.param.name); });

// The callback must run once per variant, in playlist order, and with the path already filled in,
// since the lambda dereferences it.
TEST(MasterParser, CallbackSeesEachVariantWhenItIsAppended) {
    std::vector<std::string> seen;
    const auto master = M3U8ManifestBuilder().parseMasterPlaylistFromString(
        "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=2\nb.m3u8\n",
        [&](const std::shared_ptr<M3U8MediaPlaylist>& variant) { seen.push_back(*variant->path); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a.m3u8", "b.m3u8"}));
    EXPECT_EQ(master->getPlaylistCount(), 2);
    // Two variants make 0 and 1 the valid indexes; the first one past the end and a negative one
    // both give null rather than failing.
    EXPECT_EQ(master->getPlaylist(2), nullptr);
    EXPECT_EQ(master->getPlaylist(-1), nullptr);
    EXPECT_FALSE(master->isEmpty());
}

// A parse keeps its attribute list from line to line; a parse started from a callback of
// another must not take it over, nor may a very long line leave it unusable.
TEST(MasterParser, AParseStartedFromACallbackLeavesTheOuterParseWhole) {
    // Long enough that the inner line's attributes dwarf those of the outer playlist, so any
    // storage shared between the two parses would show in the outer values.
    const std::string longCodecs(100000, 'c');
    const std::string inner = "#EXT-X-STREAM-INF:BANDWIDTH=9,CODECS=\"" + longCodecs + "\"\nin.m3u8\n";
    // Holds one size per inner parse, which also counts how often the callback ran.
    std::vector<std::size_t> innerCodecs;
    const M3U8ManifestBuilder builder;
    const auto master = builder.parseMasterPlaylistFromString(
        "#EXT-X-STREAM-INF:BANDWIDTH=1,CODECS=\"a\"\na.m3u8\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"g\",NAME=\"n\",URI=\"x\"\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=2,CODECS=\"b\"\nb.m3u8\n",
        [&](const std::shared_ptr<M3U8MediaPlaylist>&) {
            // The inner parse gets no callback of its own, so the nesting stops at one level. It
            // runs on the same builder as the outer parse, while that one is between two lines.
            innerCodecs.push_back(builder.parseMasterPlaylistFromString(inner)->playlists.at(0)->codecs->size());
        });
    // Two entries for the two outer variants; the audio rendition between them does not trigger
    // the callback.
    EXPECT_EQ(innerCodecs, (std::vector<std::size_t>{longCodecs.size(), longCodecs.size()}));
    // The rendition and the second variant are read after an inner parse has run, so their
    // attributes show whether the outer parse kept its own list. Codecs must be a and b, with
    // nothing of the long inner value.
    EXPECT_EQ(test::describe(*master),
              "audio group=\"g\" lang=\"\" name=\"n\" auto=0 default=0 uri=\"x\"\n"
              "variant id=-1 bw=1 res=0x0 codecs=\"a\" fps=- path=\"a.m3u8\"\n"
              "variant id=-1 bw=2 res=0x0 codecs=\"b\" fps=- path=\"b.m3u8\"\n");
    // Once the nested parses are over, the same builder must still handle the very long line.
    const auto later = builder.parseMasterPlaylistFromString(inner);
    EXPECT_EQ(later->playlists.at(0)->codecs->size(), longCodecs.size());
}

// The attribute search of an in-memory playlist reads whole blocks past a line's end: the
// delimiters of the next line, at every distance, must stay out of the line's values.
TEST(MasterParser, DelimitersOfTheNextLineStayOutOfTheValues) {
    // The length moves the line's end through more than two blocks of 16 bytes, and length 0 adds
    // the empty value.
    for (std::size_t length = 0; length < 40; ++length) {
        const std::string value(length, 'v');
        // With length 2 the first tag line ends in CODECS=vv,FLAG and its URI line is =,"x". A
        // search running past the line's end would give FLAG the equals sign of the URI line. The
        // second tag line ends in CODECS="vv with the quote left open, and its URI line starts
        // with a quote that must not close it.
        const std::string text = "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string(length) + ",CODECS=" + value +
                                 ",FLAG\n=,\"x\"\n#EXT-X-STREAM-INF:CODECS=\"" + value + "\n\",=\"\n";
        SCOPED_TRACE(text);
        const auto master = M3U8ManifestBuilder().parseMasterPlaylistFromString(text);
        // Both URI lines come back whole as paths, delimiters included. The second variant shows
        // bandwidth 0 because its tag has attributes but no BANDWIDTH among them.
        EXPECT_EQ(test::describe(*master),
                  "variant id=-1 bw=" + std::to_string(length) + " res=0x0 codecs=\"" + value + "\" fps=- path=\"=,\"x\"\"\n"
                  "variant id=-1 bw=0 res=0x0 codecs=\"" + value + "\" fps=- path=\"\",=\"\"\n");
    }
}

// The parse reports the lack of variants inside the returned master, so a caller has to look at
// `errors` or `isEmpty` and not only at the pointer.
TEST(MasterParser, EmptyMasterErrorCarriesItsText) {
    const auto master = M3U8ManifestBuilder().parseMasterPlaylistFromString("#EXTM3U\n");
    // An assertion that ends the test on failure, because the next line reads entry 0.
    ASSERT_EQ(master->errors.size(), 1u);
    EXPECT_EQ(master->errors[0].description(), "Failed to parse playlists for master playlist");
    // A recorded error does not count as content: the master is still empty.
    EXPECT_TRUE(master->isEmpty());
}

}  // namespace
}  // namespace zuvo
