/*
 * Checks the low-level text functions: number parsing, decimal digits, line terminators and
 * caseless tag names. Numbers must use up the whole text, or the result is empty. Float and double
 * results are compared bit for bit in effect, with exact equality, against the C library, by
 * random samples and by every duration of a common shape. The character functions take a text and
 * a byte offset and report lengths in bytes, with 0 for no match.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <random>
#include <string>

#include "Packages/M3U8Handler/Parser/M3U8Text.h"

namespace zuvo::m3u8text {
namespace {

TEST(Numbers, IntegersAreWholeDecimalTextsWithin64Bits) {
    // A value beyond 64 bits gives nothing rather than the nearest limit. The value decides, not
    // the length: the long text with leading zeros still gives INT64_MAX. Texts of 18 and 19
    // characters with and without a bad last one test both sides of the 18-digit mark.
    const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
        {"0", 0}, {"+5", 5}, {"-5", -5}, {"007", 7},
        {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt}, {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt},
        {" 5", std::nullopt}, {"5 ", std::nullopt}, {"1.5", std::nullopt}, {"0x10", std::nullopt},
        {"\xD9\xA3", std::nullopt}, {std::string("5\0", 2), std::nullopt},
        {"999999999999999999", 999999999999999999}, {"-999999999999999999", -999999999999999999},
        {"123456789012345678x", std::nullopt}, {"1234567890123456789x", std::nullopt},
        {"0000000000000000000000000000009223372036854775807", INT64_MAX},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseInteger(text), value);
    }
}

TEST(Numbers, FloatsFollowTheCLibraryOverTheWholeText) {
    // Unlike integers, floats out of range are not refused: 1e50 is beyond a float and gives
    // infinity.
    const std::pair<std::string, std::optional<float>> cases[] = {
        {"9.009", 9.009f}, {"10", 10.0f}, {"-0.5", -0.5f}, {"+2.5", 2.5f}, {".5", 0.5f}, {"5.", 5.0f},
        {"1e3", 1000.0f}, {"0x1p3", 8.0f}, {"inf", INFINITY}, {"-Infinity", -INFINITY}, {"1e50", INFINITY},
        {"", std::nullopt}, {" 5", std::nullopt}, {"\t5", std::nullopt}, {"5 ", std::nullopt},
        {"1e", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"5,", std::nullopt},
        {std::string("5\0", 2), std::nullopt}, {"1,5", std::nullopt},
        {"10.000", 10.0f}, {"09.500", 9.5f}, {"99.999", 99.999f}, {"0.001", 0.001f}, {"1.2345", 1.2345f},
        {"12.34", 12.34f}, {"-1.500", -1.5f}, {"1.50x", std::nullopt}, {"a.000", std::nullopt}, {"1.0 0", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseFloat(text), value);
    }
    // Kept out of the table because NaN is not equal to itself.
    EXPECT_TRUE(std::isnan(*parseFloat("nan")));
    EXPECT_EQ(parseDouble("1e400"), INFINITY);
    EXPECT_EQ(parseDouble("1920"), 1920.0);
}

// The fast path for plain decimals must round exactly as the C library does.
TEST(Numbers, PlainDecimalsRoundLikeTheCLibrary) {
    // An explicit C locale makes the reference read "." as the decimal point whatever locale the
    // process has.
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
    std::mt19937_64 random(42);
    for (int n = 0; n < 200000; ++n) {
        std::string text = std::to_string(random() % 100000000);
        // Cuts the number to between one digit and its full length, so that short texts come up as
        // often as long ones.
        text.resize(1 + random() % text.size());
        // Three texts in four get a point and 0 to 11 decimals; with 0 the text ends in the point,
        // as in "5.", which is valid.
        if (random() % 4 != 0) text += "." + std::to_string(random()).substr(0, random() % 12);
        if (random() % 8 == 0) text.insert(0, "-");
        SCOPED_TRACE(text);
        const auto asFloat = parseFloat(text);
        const auto asDouble = parseDouble(text);
        ASSERT_TRUE(asFloat && asDouble);
        ASSERT_EQ(*asFloat, strtof_l(text.c_str(), nullptr, c));
        ASSERT_EQ(*asDouble, strtod_l(text.c_str(), nullptr, c));
    }
    freelocale(c);
}

// The usual duration, "d.ddd" or "dd.ddd", is read at its places and scaled without a division:
// every one of them against the C library.
TEST(Numbers, EveryMillisecondDurationRoundsLikeTheCLibrary) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char text[8];
    // Counts from 0.000 to 99.999 seconds in thousandths.
    for (unsigned thousandths = 0; thousandths < 100000; ++thousandths) {
        for (const int width : {5, 6}) {
            // From 10000 on there are two digits before the point, which no longer fit a text of
            // five characters.
            if (width == 5 && thousandths >= 10000) continue;
            // The first number is padded to width - 4 digits, as the point and three decimals take
            // the other four. So 9500 gives "9.500" at width 5 and "09.500" at width 6.
            std::snprintf(text, sizeof text, "%0*u.%03u", width - 4, thousandths / 1000, thousandths % 1000);
            const auto asFloat = parseFloat(text);
            const auto asDouble = parseDouble(text);
            ASSERT_TRUE(asFloat && asDouble) << text;
            ASSERT_EQ(*asFloat, strtof_l(text, nullptr, c)) << text;
            ASSERT_EQ(*asDouble, strtod_l(text, nullptr, c)) << text;
        }
    }
    freelocale(c);
}

TEST(Characters, DecimalDigitsAreTheUnicodeCategoryNd) {
    EXPECT_EQ(decimalDigitLength("7", 0), 1u);
    EXPECT_EQ(decimalDigitLength("\xD9\xA3", 0), 2u);          // ARABIC-INDIC DIGIT THREE
    EXPECT_EQ(decimalDigitLength("\xEF\xBC\x99", 0), 3u);      // FULLWIDTH DIGIT NINE
    EXPECT_EQ(decimalDigitLength("\xF0\x9D\x9F\xBF", 0), 4u);  // MATHEMATICAL MONOSPACE DIGIT NINE
    EXPECT_EQ(decimalDigitLength("\xC2\xB2", 0), 0u);          // SUPERSCRIPT TWO is No, not Nd
    // The first byte of a two-byte digit without its second: the function must stop at the end of
    // the text.
    EXPECT_EQ(decimalDigitLength("\xD9", 0), 0u);
    EXPECT_EQ(decimalDigitLength("a", 0), 0u);
}

TEST(Characters, LineTerminators) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"\n", 1}, {"\v", 1}, {"\f", 1}, {"\r", 1}, {"\xC2\x85", 2}, {"\xE2\x80\xA8", 3}, {"\xE2\x80\xA9", 3},
        {"\t", 0}, {"\xC2\xA0", 0}, {"\xE2\x80\xA7", 0}, {"\xC2", 0}, {"\xE2\x80", 0},
    };
    for (const auto& [text, length] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(lineTerminatorLength(text, 0), length);
        std::size_t found = 0;
        // Puts the sequence behind 37 plain bytes and in front of one more, so the search has to
        // pass over text first and can't rely on a match at either end.
        const std::string padded = std::string(37, 'a') + text + "b";
        // Without a terminator the result is the size of the text, and the length reported is 0.
        EXPECT_EQ(findLineTerminator(padded, 0, found), length ? 37u : padded.size());
        EXPECT_EQ(found, length);
    }
}

TEST(Characters, CaseInsensitiveTagNamesFoldLikeFullCaseFolding) {
    std::size_t length = 0;
    // Starts at offset 1 to skip the "#" and matches a prefix, so the colon behind the name does
    // no harm.
    EXPECT_TRUE(matchesCaseInsensitive("#ext-x-stream-inf:", 1, "EXT-X-STREAM-INF", length));
    EXPECT_EQ(length, 16u);
    // The long s, two bytes in UTF-8, folds to s. The length counts bytes of the text, 6 + 2 + 5 =
    // 13, although the name has 12 letters.
    EXPECT_TRUE(matchesCaseInsensitive("EXT-X-\xC5\xBFTREAM", 0, "EXT-X-STREAM", length));
    EXPECT_EQ(length, 13u);
    // One character can fold to two: the st ligature matches both S and T.
    EXPECT_TRUE(matchesCaseInsensitive("X-\xEF\xAC\x86REAM", 0, "X-STREAM", length));
    EXPECT_TRUE(matchesCaseInsensitive("\xE2\x84\xAA", 0, "k", length));
    EXPECT_FALSE(matchesCaseInsensitive("EXT-X-STREAM-\xC4\xB0NF", 0, "EXT-X-STREAM-INF", length));
    EXPECT_FALSE(matchesCaseInsensitive("EXT-X-STR", 0, "EXT-X-STREAM", length));
    // Uppercasing is a different rule from folding: the long s becomes S and the dotless i becomes
    // I. It compares whole texts, so a longer one fails.
    EXPECT_TRUE(equalsUppercased("\xC5\xBFubt\xC4\xB1tles", "SUBTITLES"));
    EXPECT_TRUE(equalsUppercased("Audio", "AUDIO"));
    EXPECT_FALSE(equalsUppercased("AUDIOS", "AUDIO"));
}

}  // namespace
}  // namespace zuvo::m3u8text
