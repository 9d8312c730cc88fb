/*
 * Checks how one playlist tag line is split into attribute names and values. A table of lines goes
 * through the one-shot `dictionary` call, a generated sweep moves the delimiters across the block
 * borders of the search, and a last test reuses one list object for several lines. A line that
 * yields no pair gives an empty optional from `dictionary` and false from `split`.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"

namespace zuvo {
namespace {

// `meta` is the bare tag name, without the leading # or the colon; an empty `expected` means that
// the line holds no usable pair.
struct SplitCase {
    const char* name;
    const char* meta;
    std::string line;
    std::optional<M3U8Attributes> expected;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class AttributeListSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(AttributeListSplit, SplitsAsTheAttributeListGrammarDoes) {
    EXPECT_EQ(M3U8AttributeList::dictionary(GetParam().meta, GetParam().line), GetParam().expected);
}

// Quotes toggle a state and are dropped wherever they stand: in A=ab"c,d"e the comma lies between
// quotes, so the value is abc,de. The bytes C5 BF in one tag are the UTF-8 long s, which matches S
// when case is ignored. The case names become test names, so they must be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeListSplit,
    testing::Values(
        SplitCase{"QuotedValueHoldsCommas", "EXT-X-STREAM-INF",
                  "#EXT-X-STREAM-INF:BANDWIDTH=1,CODECS=\"avc1.4d401f,mp4a.40.2\",RESOLUTION=2x2",
                  M3U8Attributes{{"BANDWIDTH", "1"}, {"CODECS", "avc1.4d401f,mp4a.40.2"}, {"RESOLUTION", "2x2"}}},
        SplitCase{"QuotedValueHoldsEquals", "EXT-X-MEDIA", "#EXT-X-MEDIA:URI=\"a.m3u8?x=1,y=2\",NAME=\"A=B\"",
                  M3U8Attributes{{"URI", "a.m3u8?x=1,y=2"}, {"NAME", "A=B"}}},
        SplitCase{"UnquotedValueKeepsLaterEquals", "EXT-X-MEDIA", "#EXT-X-MEDIA:A==B,C=d=e",
                  M3U8Attributes{{"A", "=B"}, {"C", "d=e"}}},
        SplitCase{"PieceWithoutEqualsIsItsOwnValue", "EXT-X-MEDIA", "#EXT-X-MEDIA:FOO,\"Q\"",
                  M3U8Attributes{{"FOO", "FOO"}, {"\"Q\"", "Q"}}},
        SplitCase{"EmptyValue", "EXT-X-MEDIA", "#EXT-X-MEDIA:KEY=,URI=\"\"",
                  M3U8Attributes{{"KEY", ""}, {"URI", ""}}},
        SplitCase{"PieceWithEmptyNameIsSkipped", "EXT-X-MEDIA", "#EXT-X-MEDIA:=5,=\"x\",==", std::nullopt},
        SplitCase{"LaterPairReplacesEarlier", "EXT-X-MEDIA", "#EXT-X-MEDIA:A=1,A=\"2\"", M3U8Attributes{{"A", "2"}}},
        SplitCase{"EmptyPiecesAreDropped", "EXT-X-MEDIA", "#EXT-X-MEDIA:,A=1,,B=2,",
                  M3U8Attributes{{"A", "1"}, {"B", "2"}}},
        SplitCase{"UnterminatedQuoteRunsToTheEnd", "EXT-X-MEDIA", "#EXT-X-MEDIA:A=\"x,y",
                  M3U8Attributes{{"A", "x,y"}}},
        SplitCase{"EveryQuoteOpensOrClosesAndIsRemoved", "EXT-X-MEDIA", "#EXT-X-MEDIA:A=ab\"c,d\"e,B=\"x\"y,C=1",
                  M3U8Attributes{{"A", "abc,de"}, {"B", "xy"}, {"C", "1"}}},
        SplitCase{"BlanksAroundNamesGoValuesKeepThem", "EXT-X-MEDIA", "#EXT-X-MEDIA:A= 1, B=2 ,\tC\t=3, D , =4",
                  M3U8Attributes{{"A", " 1"}, {"B", "2 "}, {"C", "3"}, {"D", " D "}}},
        SplitCase{"TagNameIsCutOutWhereverItStandsInAnyCase", "EXT-X-STREAM-INF",
                  "#EXT-X-STREAM-INF:URI=\"#ext-x-stream-inf:a\",B=#EXT-X-\xC5\xBFTREAM-INF:1",
                  M3U8Attributes{{"URI", "a"}, {"B", "1"}}},
        SplitCase{"LongerTagNameStaysInTheFirstName", "EXT-X-MEDIA", "#EXT-X-MEDIAX:A=1",
                  M3U8Attributes{{"#EXT-X-MEDIAX:A", "1"}}},
        SplitCase{"NothingAfterTheTag", "EXT-X-MEDIA", "#EXT-X-MEDIA:", std::nullopt}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Names and values are searched 16 bytes at a time: every delimiter at every place of the
// first blocks and in the short rest of a line.
TEST(AttributeList, FindsDelimitersAtEveryPlaceOfTheLine) {
    // Names start at length 1 because a piece with an empty name is skipped. Lengths up to 35
    // reach past two blocks of 16 bytes.
    for (std::size_t nameLength = 1; nameLength < 36; ++nameLength) {
        for (std::size_t valueLength = 0; valueLength < 36; ++valueLength) {
            const std::string name(nameLength, 'N'), value(valueLength, 'v'), quoted(valueLength, 'q');
            // With lengths 1 and 2 the line ends in N=vv,Q="qq,=",NX. The quoted comma and equals
            // sign must stay in Q, and the last piece, having no equals sign, is its own value.
            // The added X keeps its name from replacing the first pair.
            const std::string line = "#EXT-X-MEDIA:" + name + "=" + value + ",Q=\"" + quoted + ",=\"," + name + "X";
            SCOPED_TRACE(line);
            EXPECT_EQ(M3U8AttributeList::dictionary("EXT-X-MEDIA", line),
                      (M3U8Attributes{{name, value}, {"Q", quoted + ",="}, {name + "X", name + "X"}}));
        }
    }
}

TEST(AttributeList, ReusedListForgetsThePreviousLine) {
    M3U8AttributeList list;
    // The quote inside this value has to be removed, so the result 1x is not a plain stretch of
    // the line.
    ASSERT_TRUE(list.split("EXT-X-MEDIA", "#EXT-X-MEDIA:A=\"1\"x,B=2"));
    EXPECT_EQ(list.value("A"), "1x");
    // The tag name stands twice and both are cut out, leaving C=3 as the first pair. B must be
    // gone and A must not keep its earlier value.
    ASSERT_TRUE(list.split("EXT-X-MEDIA", "#EXT-X-MEDIA:#EXT-X-MEDIA:C=3,A=4"));
    EXPECT_EQ(list.value("B"), std::nullopt);
    EXPECT_EQ(list.value("A"), "4");
    EXPECT_EQ(list.value("C"), "3");
    // A split that finds nothing also clears the list, so the pairs of the previous line cannot be
    // read by mistake.
    EXPECT_FALSE(list.split("EXT-X-MEDIA", "#EXT-X-MEDIA:"));
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace zuvo
