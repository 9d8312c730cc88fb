/*
 * Checks how tag lines and attribute texts become values. The line helpers act like
 * regular-expression replacements: they return the matched group, or the whole line when nothing
 * matches, and an empty optional when a line terminator remains in the text. Callers therefore
 * cannot take a returned text for a number without parsing it. The conversion helpers turn
 * attribute texts into sizes and booleans.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "Packages/M3U8Handler/Parser/M3U8Values.h"

namespace zuvo::m3u8values {
namespace {

// One line with the result of both helpers. An absent value is a result of its own, different from
// getting the unchanged line back.
struct PatternCase {
    std::string line;
    std::optional<std::string> digits;  // digitsAfterLastColon
    std::optional<std::string> rest;    // textAfterLastColon
};

// The replacements of "(.*):(\d+)(.*)" and "(.*):(\d.*)", as a regular-expression engine that
// treats \d as any Unicode decimal digit and "." as anything but a line terminator makes them:
// the group on a match, the line itself without one.
TEST(ValuePatterns, DigitGroupsAreGreedyFromTheLastColonThatADigitFollows) {
    // For ":10:20" the greedy prefix runs to the last colon and both helpers give "20". For
    // ":10:x" no digit follows the last colon, so the match falls back to the one before: the
    // digits are "10" and the rest is "10:x". A space or minus sign after the colon prevents a
    // match.
    const PatternCase cases[] = {
        {"#EXT-X-VERSION:3", "3", "3"},
        {"#EXT-X-VERSION:7abc", "7", "7abc"},
        {"#EXT-X-TARGETDURATION:10:20", "20", "20"},
        {"#EXT-X-TARGETDURATION:10:x", "10", "10:x"},
        {"#EXT-X-VERSION: 7", "#EXT-X-VERSION: 7", "#EXT-X-VERSION: 7"},
        {"#EXT-X-VERSION:-7", "#EXT-X-VERSION:-7", "#EXT-X-VERSION:-7"},
        {"#EXT-X-VERSION", "#EXT-X-VERSION", "#EXT-X-VERSION"},
        {"12", "12", "12"},
        {"#EXT-X-VERSION:\xD9\xA3", "\xD9\xA3", "\xD9\xA3"},        // ARABIC-INDIC DIGIT THREE
        {"#EXT-X-VERSION:3:\xF0\x9D\x9F\x97", "\xF0\x9D\x9F\x97", "\xF0\x9D\x9F\x97"},  // MATHEMATICAL BOLD 9
        {"#EXT-X-VERSION:3\xD9\xA3x", "3\xD9\xA3", "3\xD9\xA3x"},
        {"#EXT-X-VERSION:3\rx", std::nullopt, std::nullopt},        // a terminator stays in the text
        {"#EXT-X-VERSION:3\xE2\x80\xA8", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(digitsAfterLastColon(c.line), c.digits);
        EXPECT_EQ(textAfterLastColon(c.line), c.rest);
    }
}

// The split is at the last "@", so "7@1@2" gives "7@1" and "2". The colon used is the last one
// that leaves some text before that "@": "5@:6" therefore still gives "5" and ":6". Without a
// match, both halves hold the entire line.
TEST(ValuePatterns, RangeWithOffsetRunsToTheLastAt) {
    using Groups = std::optional<std::pair<std::string_view, std::string_view>>;
    EXPECT_EQ(rangeWithOffset("#EXT-X-BYTERANGE:700@0"), (Groups{{"700", "0"}}));
    EXPECT_EQ(rangeWithOffset("#EXT-X-BYTERANGE:7@1@2"), (Groups{{"7@1", "2"}}));
    EXPECT_EQ(rangeWithOffset("#EXT-X-BYTERANGE:1:2@3"), (Groups{{"2", "3"}}));
    EXPECT_EQ(rangeWithOffset("#EXT-X-BYTERANGE:5@:6"), (Groups{{"5", ":6"}}));
    EXPECT_EQ(rangeWithOffset("#EXT-X-BYTERANGE:@5"), (Groups{{"#EXT-X-BYTERANGE:@5", "#EXT-X-BYTERANGE:@5"}}));
    EXPECT_EQ(rangeWithOffset("#EXT-X-BYTERANGE@5:6"), (Groups{{"#EXT-X-BYTERANGE@5:6", "#EXT-X-BYTERANGE@5:6"}}));
    EXPECT_EQ(rangeWithOffset("#EXT-X-BYTERANGE:5@6\r"), std::nullopt);
}

TEST(ValueConversions, Sizes) {
    // One usable part fills both dimensions, as "1280" and "x720" show, and of three parts the
    // first and last count. Just the lowercase x separates, so "1920X1080" is not a number and
    // gives zeros. Negative and fractional numbers pass through.
    const std::pair<std::string, Size> cases[] = {
        {"1920x1080", {1920, 1080}}, {"1280", {1280, 1280}},   {"1920X1080", {0, 0}},
        {"x720", {720, 720}},        {"1x2x3", {1, 3}},        {"axb", {0, 0}},
        {"", {0, 0}},                {"xx", {0, 0}},           {"12.5x-3", {12.5, -3}},
    };
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(m3u8values::size(text), size);
    }
}

TEST(ValueConversions, Booleans) {
    // Letter case does not matter, and numbers count as true unless zero, so "-2" is true. Text
    // that is not recognised, including " yes" with its leading space, gives no value, as does an
    // absent one.
    const std::pair<std::optional<std::string_view>, std::optional<bool>> cases[] = {
        {"YES", true},   {"y", true},    {"True", true},  {"t", true},   {"1", true},   {"-2", true},
        {"NO", false},   {"n", false},   {"FALSE", false}, {"f", false}, {"", false},   {"0", false},
        {"maybe", std::nullopt},         {" yes", std::nullopt},         {std::nullopt, std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(std::string(text.value_or("<absent>")));
        EXPECT_EQ(boolean(text), value);
    }
}

}  // namespace
}  // namespace zuvo::m3u8values
