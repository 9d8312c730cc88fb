/*
 * Pins down how the SRT parser turns subtitle text into timed records, mostly through a table of
 * small inputs with the exact records expected from them. The table covers block detection,
 * ordering by cue number, removal of carriage returns and tags, trimming, and the limits of the
 * time fields. Separate tests cover the format check, a missing or custom timecode pattern, and a
 * large generated file. The helpers cue() and block() build the expected records and the input
 * text, so a case shows little more than what makes it special.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zuvo {

// GoogleTest finds this through the namespace of its argument, so it has to stay in zuvo itself.
// Moved into the unnamed namespace below, it would no longer be found and failures would print raw
// bytes.
void PrintTo(const SubtitleRecord& r, std::ostream* os) {
    *os << "{\"" << r.text << "\", " << r.timecode.start << ", " << r.timecode.end << "}";
}

namespace {

using Records = std::vector<SubtitleRecord>;

// Times are in seconds, with milliseconds as the fraction: 00:00:01,500 is 1.5.
SubtitleRecord cue(std::string text, double start, double end) { return {std::move(text), {start, end}}; }

// Writes one well-formed block: number line, timing line, text, blank line. Cases about odd line
// ends or missing parts write their text out by hand instead.
std::string block(int number, const std::string& timing, const std::string& text) {
    return std::to_string(number) + "\n" + timing + "\n" + text + "\n\n";
}

// `name` becomes part of the test's name, so it must be unique in the table and consist of
// letters, digits and underscores.
struct GrammarCase {
    const char* name;
    std::string text;
    Records expected;
};

// Prints the name in place of the whole structure, whose text may hold carriage returns and
// partial UTF-8 sequences.
void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.name; }

class SRTGrammarTest : public ::testing::TestWithParam<GrammarCase> {};

// Compares the complete list, so a surplus record, a wrong order or a slightly wrong time fails
// just as a wrong text does.
TEST_P(SRTGrammarTest, ParsesAsTheGrammarSays) {
    EXPECT_EQ(SRTSubtitlesParser::withStandardTimecode().parse(GetParam().text), GetParam().expected);
}

// Three timings that don't overlap, at 1 to 2, 3 to 4 and 5 to 6 seconds. The start time in a
// result tells which block it came from.
const std::string t1 = "00:00:01,000 --> 00:00:02,000";
const std::string t2 = "00:00:03,000 --> 00:00:04,000";
const std::string t3 = "00:00:05,000 --> 00:00:06,000";

// Some results need working out. 01:02:03,500 is 3600 + 120 + 3.5 = 3723.5, and 00:60:60,000 is
// 3600 + 60 = 3660, since a field may reach 60 but not 61. A tag is "<", at least one character,
// then the nearest ">": in "a<>b <x <y>z <>c>d" the first tag runs from "<>" up to the ">" after y
// and the second is "<>c>", which leaves "az d". Carriage returns go before trimming, so bytes
// they had split join into a Unicode line break, which is then trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SRTGrammarTest,
    ::testing::Values(
        GrammarCase{"two_cues", block(1, t1, "Hello.") + block(2, t2, "Second\ncue"),
                    {cue("Hello.", 1, 2), cue("Second\ncue", 3, 4)}},
        GrammarCase{"fractions", block(1, "00:00:01,500 --> 00:00:03,250", "a"), {cue("a", 1.5, 3.25)}},
        GrammarCase{"hours_minutes", block(1, "01:02:03,500 --> 10:00:00,250", "a"), {cue("a", 3723.5, 36000.25)}},
        GrammarCase{"sorted_by_number", block(2, t2, "two") + block(1, t1, "one") + block(3, t3, "three"),
                    {cue("one", 1, 2), cue("two", 3, 4), cue("three", 5, 6)}},
        GrammarCase{"equal_numbers_keep_file_order", block(5, t2, "first") + block(5, t1, "second") + block(4, t3, "x"),
                    {cue("x", 5, 6), cue("first", 3, 4), cue("second", 1, 2)}},
        GrammarCase{"crlf", "1\r\n" + t1 + "\r\nHello\r\nthere\r\n\r\n2\r\n" + t2 + "\r\nBye\r\n",
                    {cue("Hello\nthere", 1, 2), cue("Bye", 3, 4)}},
        GrammarCase{"lone_cr_removed_everywhere", "1\n" + t1 + "\nab\rc\n", {cue("abc", 1, 2)}},
        // Longer texts, where CRs are removed many bytes at a time: runs of CRs, a CR at every
        // other byte, tags among them.
        GrammarCase{"long_crlf_text_with_runs_of_cr",
                    "1\r\n" + t1 + "\r\nA line of some length\r\n\r\r\rsecond <i>line</i> that runs on\r\nthird\r\r\n\r\n",
                    {cue("A line of some length\nsecond line that runs on\nthird", 1, 2)}},
        GrammarCase{"cr_at_every_other_byte", "1\n" + t1 + "\na\rb\rc\rd\re\rf\rg\rh\ri\rj\rk\rl\rm\rn\ro\rp\rq\rr\rs\n",
                    {cue("abcdefghijklmnopqrs", 1, 2)}},
        // The bytes after a text (the next block's CRs and tags) are not the text's.
        GrammarCase{"short_text_before_crs_and_tags", "1\n" + t1 + "\nab\n\n2\r\n" + t2 + "\r\n<i>c</i>\r\n\r\n",
                    {cue("ab", 1, 2), cue("c", 3, 4)}},
        GrammarCase{"cr_near_the_end_of_a_text_of_odd_length",
                    "1\n" + t1 + "\nabcdefghijklmnopq\rrs\n\n2\r\n" + t2 + "\r\nn\rext\r\n",
                    {cue("abcdefghijklmnopqrs", 1, 2), cue("next", 3, 4)}},
        GrammarCase{"only_line_breaks_dropped", block(1, t1, "\n\n") + block(2, t2, "kept"), {cue("kept", 3, 4)}},
        GrammarCase{"only_tags_give_empty_text", block(1, t1, "<i></i>"), {cue("", 1, 2)}},
        GrammarCase{"tags_removed", block(1, t1, "<i>one</i> <b>two</b>\n<font color=\"red\">three</font>"),
                    {cue("one two\nthree", 1, 2)}},
        GrammarCase{"tag_across_lines_stays", block(1, t1, "<font\ncolor=red>x"), {cue("<font\ncolor=red>x", 1, 2)}},
        GrammarCase{"tag_is_lazy_and_needs_a_character", block(1, t1, "a<>b <x <y>z <>c>d"), {cue("az d", 1, 2)}},
        GrammarCase{"unclosed_tag_stays", block(1, t1, "1 < 2\n<i>x</i>"), {cue("1 < 2\nx", 1, 2)}},
        GrammarCase{"hours_over_60_dropped", block(1, "99:00:01,000 --> 99:00:02,000", "a") + block(2, t2, "b"),
                    {cue("b", 3, 4)}},
        GrammarCase{"minutes_61_dropped", block(1, "00:61:00,000 --> 00:61:01,000", "a"), {}},
        GrammarCase{"field_of_60_accepted", block(1, "00:60:00,000 --> 00:60:60,000", "a"), {cue("a", 3600, 3660)}},
        GrammarCase{"three_digit_hours_are_no_block", "1\n100:00:01,000 --> 100:00:02,000\na\n", {}},
        GrammarCase{"dot_millis_are_no_block", "1\n00:00:01.000 --> 00:00:02.000\na\n", {}},
        GrammarCase{"end_before_start_kept", block(1, "00:00:05,000 --> 00:00:01,000", "a"), {cue("a", 5, 1)}},
        GrammarCase{"no_blocks", "just some text\nwith lines\n", {}},
        GrammarCase{"empty", "", {}},
        GrammarCase{"text_before_first_block_dropped", "garbage\n\n" + block(7, t1, "a"), {cue("a", 1, 2)}},
        GrammarCase{"missing_number_joins_previous", block(1, t1, "a") + t2 + "\nb\n\n",
                    {cue("a\n\n" + t2 + "\nb", 1, 2)}},
        GrammarCase{"block_start_anywhere", "x\n" + t1 + "\nlost\nabc12\n" + t2 + "\nfound\n", {cue("found", 3, 4)}},
        GrammarCase{"no_blank_line_between_blocks", "1\n" + t1 + "\nA\n2\n" + t2 + "\nB", {cue("A", 1, 2), cue("B", 3, 4)}},
        GrammarCase{"blanks_after_number", "1 \n" + t1 + "\na\n\n2\t \n" + t2 + "\nb\n",
                    {cue("a", 1, 2), cue("b", 3, 4)}},
        GrammarCase{"blanks_inside_number_split_it", "1 2\n" + t1 + "\na\n", {cue("a", 1, 2)}},
        GrammarCase{"digit_only_text_line", block(1, t1, "Room\n101") + block(2, t2, "b"),
                    {cue("Room\n101", 1, 2), cue("b", 3, 4)}},
        GrammarCase{"text_after_timing_kept", "1\n" + t1 + " X1:40 X2:600\nHello.\n", {cue(" X1:40 X2:600\nHello.", 1, 2)}},
        GrammarCase{"trailing_blanks_stay", "1\n" + t1 + "\na\n\n  \n2\n" + t2 + "\nb\n",
                    {cue("a\n\n  ", 1, 2), cue("b", 3, 4)}},
        GrammarCase{"byte_order_mark", "\xEF\xBB\xBF" + block(1, t1, "a"), {cue("a", 1, 2)}},
        GrammarCase{"cr_inside_next_line_joins_it", "1\n" + t1 + "\n\xC2\r\x85x\xE2\x80\r\xA8", {cue("x", 1, 2)}},
        GrammarCase{"unicode_line_separator_trimmed", "1\n" + t1 + "\n\xE2\x80\xA8x\xC2\x85", {cue("x", 1, 2)}},
        GrammarCase{"huge_number_sorts_last", "99999999999999999999999\n" + t1 +
                                                  "\nbig\n\n" + block(3, t2, "small"),
                    {cue("small", 3, 4), cue("big", 1, 2)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Letter case is ignored, but the word must match as a whole: a trailing blank, a shortened form
// or an empty string is refused.
TEST(SRTSubtitlesParserTests, CanParseSrtInAnyCase) {
    const auto parser = SRTSubtitlesParser::withStandardTimecode();
    for (const char* format : {"srt", "SRT", "Srt"}) EXPECT_TRUE(parser.canParse(format)) << format;
    for (const char* format : {"vtt", "srt ", "", "sr", "ssa"}) EXPECT_FALSE(parser.canParse(format)) << format;
}

// A pattern with an unclosed bracket yields no regex, and a parser without a regex returns an
// empty list even for a well-formed block.
TEST(SRTSubtitlesParserTests, WithoutTimecodeRegexNothingParses) {
    EXPECT_FALSE(TimecodeRegex::compile("[0-9"));
    EXPECT_TRUE(SRTSubtitlesParser(std::nullopt).parse(block(1, t1, "a")).empty());
}

TEST(SRTSubtitlesParserTests, OtherTimecodePatternsFindTheirOwnMatch) {
    // Blocks start as always; the cue's timing is what this pattern finds in the block.
    const SRTSubtitlesParser parser(TimecodeRegex::compile("[0-9:,]+ --> [0-9:,]+ extra"));
    // Makes sure that the pattern compiled and isn't taken for the standard one; the test would
    // otherwise say nothing about custom patterns.
    ASSERT_TRUE(parser.timecodeRegex && !parser.timecodeRegex->isStandard());
    // Both blocks have a valid start, but just the second contains the word that the pattern asks
    // for. The block numbered 2 is therefore dropped, and the text of the other begins after
    // "extra".
    const std::string text = block(2, t2, "two") + block(1, "00:00:01,000 --> 00:00:02,000 extra", "one");
    EXPECT_EQ(parser.parse(text), (Records{cue("one", 1, 2)}));
}

// Checks size and mixed line ends together: 50000 cues, the first half ending lines with LF and
// the second half with CRLF.
TEST(SRTSubtitlesParserTests, LargeMixedInputParsesEveryCue) {
    std::string text;
    const int count = 50000;
    for (int i = 1; i <= count; ++i) {
        const std::string eol = i > count / 2 ? "\r\n" : "\n";
        // Cue i starts at 2i seconds plus 0.25. The last one begins at 100000 seconds, which is
        // 27:46:40, so the hours keep two digits and stay below the limit of 60.
        const int s = i * 2;
        // A timing takes 29 characters here, well within the buffer.
        char timing[64];
        std::snprintf(timing, sizeof timing, "%02d:%02d:%02d,250 --> %02d:%02d:%02d,750", s / 3600, s / 60 % 60, s % 60,
                      s / 3600, s / 60 % 60, s % 60);
        text += std::to_string(i) + eol + timing + eol + "<i>Line</i> " + std::to_string(i) + eol + eol;
    }
    const auto records = SRTSubtitlesParser::withStandardTimecode().parse(text);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(records.front(), cue("Line 1", 2.25, 2.75));
    // Index 25000 holds cue 25001, the first one with CRLF line ends. It runs from 50002.25 to
    // 50002.75, and a cue lost or doubled before it would shift the number.
    EXPECT_EQ(records[count / 2], cue("Line " + std::to_string(count / 2 + 1), (count / 2 + 1) * 2 + 0.25,
                                      (count / 2 + 1) * 2 + 0.75));
    EXPECT_EQ(records.back().text, "Line " + std::to_string(count));
}

}  // namespace
}  // namespace zuvo
