/*
 * Checks text decoding and ASCII string helpers against tables of bytes and expected results.
 * Malformed UTF-8 is repaired with replacement characters, whereas Windows-1252 input containing
 * an unassigned byte yields no text at all. Where possible one row serves several functions, so
 * that decoding, appending, validation and encoding are shown to agree with each other.
 */
#include "Core/ZuvoFoundation/Text/StringHelpers.h"
#include "Core/ZuvoFoundation/Text/TextDecoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo {
namespace {

// The UTF-8 form of U+FFFD, the replacement character, joined into the expected texts below.
const std::string fffd = "\xEF\xBF\xBD";

TEST(TextDecoding, Utf8ReplacesEachMaximalIllFormedSubsequenceOnce) {
    // A prefix that could still have become a character counts as one error, so E2 82 gives one
    // replacement. In ED A0 80 the A0 can't follow ED, so each of the three bytes is replaced
    // separately. Literals such as "\xFF" "b" are split because b is a hex digit and would be
    // taken into the escape. The row starting with a zero byte needs explicit lengths, or the
    // string would end there.
    const std::pair<std::string, std::string> cases[] = {
        {"plain \xC3\xA9", "plain \xC3\xA9"},
        {"\xF0\x9F\x98\x80 and \xE2\x82\xAC", "\xF0\x9F\x98\x80 and \xE2\x82\xAC"},  // four and three bytes
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},                                     // U+10FFFF
        {"a\xFF" "b", "a" + fffd + "b"},
        {"\xE2\x82", fffd},                                  // truncated at the end
        {"\xF0\x9F\x98x", fffd + "x"},                       // truncated before an ASCII byte
        {"\xED\xA0\x80", fffd + fffd + fffd},                // a surrogate is no character
        {"\xED\xBF\xBF", fffd + fffd + fffd},
        {"\xC0\xAF", fffd + fffd},                           // overlong two-byte form
        {"\xE0\x80\xAF", fffd + fffd + fffd},                // overlong three-byte form
        {"\xF0\x80\x80\xAF", fffd + fffd + fffd + fffd},     // overlong four-byte form
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},     // above U+10FFFF
        {"\xF5\x80", fffd + fffd},
        {"\x80\x80", fffd + fffd},                           // lone continuation bytes
        {"\xE1\x80\xE2\x82\xAC", fffd + "\xE2\x82\xAC"},     // broken prefix, then a whole sign
        {std::string("\0\xC3", 2), std::string("\0", 1) + fffd},
        {"12345678\xC3\xA9\xFF" "abcdefgh", "12345678\xC3\xA9" + fffd + "abcdefgh"},  // past the ASCII fast path
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(decodingUtf8(bytes), text);
        std::string appended = "kept:";
        appendDecodingUtf8(bytes, appended);
        EXPECT_EQ(appended, "kept:" + text);
        // Decoding changes a text exactly when it is malformed, so equal columns in a row mean
        // valid input.
        EXPECT_EQ(isValidUtf8(bytes), bytes == text);
    }
}

TEST(TextDecoding, Utf8ScalarGivesLengthAndCodePoint) {
    struct Case {
        std::string bytes;
        std::size_t length;
        char32_t codePoint;
    };
    // The last two rows are the neighbours of the surrogate range D800 to DFFF, the highest code
    // point below it and the lowest above it.
    const Case cases[] = {
        {"A", 1, U'A'},
        {"\xC2\x85", 2, U'\u0085'},
        {"\xE2\x80\xA8", 3, U'\u2028'},
        {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"\xED\x9F\xBF", 3, U'\uD7FF'},
        {"\xEE\x80\x80", 3, U'\uE000'},
    };
    for (const auto& c : cases) {
        char32_t codePoint = 0;
        EXPECT_EQ(decodeUtf8Scalar(c.bytes, 0, codePoint), c.length) << testing::PrintToString(c.bytes);
        EXPECT_EQ(codePoint, c.codePoint) << testing::PrintToString(c.bytes);
        std::string encoded;
        appendUtf8(c.codePoint, encoded);
        EXPECT_EQ(encoded, c.bytes);
    }
    char32_t unused = 0;
    // Length 0 reports an ill-formed sequence. The inputs are two overlong forms, a surrogate, a
    // value above U+10FFFF and a lone continuation byte.
    for (std::string bad : {"\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xBF"})
        EXPECT_EQ(decodeUtf8Scalar(bad, 0, unused), 0u) << testing::PrintToString(bad);
}

TEST(TextDecoding, Windows1252DecodesTheWholeCodePage) {
    // The code page's assignments of 0x80 to 0x9F; 0 where it assigns nothing.
    const char32_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string input(1, static_cast<char>(byte));
        // Outside 0x80 to 0x9F a byte is its own code point, so 0xE9 stands for U+00E9, while 0x80
        // is looked up as high[0] and gives U+20AC.
        const char32_t expected = byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : static_cast<char32_t>(byte);
        const auto decoded = decodingWindows1252(input);
        // Byte 0 really decodes to U+0000, so it must be told apart from the zeros that mark gaps
        // in the table.
        if (expected == 0 && byte != 0) {
            EXPECT_FALSE(decoded.has_value());
            continue;
        }
        ASSERT_TRUE(decoded.has_value());
        std::string utf8;
        appendUtf8(expected, utf8);
        EXPECT_EQ(*decoded, utf8);
        EXPECT_TRUE(isValidUtf8(*decoded));
    }
}

TEST(TextDecoding, Windows1252TextThatIsNotUtf8) {
    // The literal is split before the 5, which would otherwise be read as part of the hex escape.
    const std::string latin = "Caf\xE9 \x93na\xEFve\x94 \x80" "5";
    EXPECT_FALSE(isValidUtf8(latin));
    EXPECT_EQ(decodingWindows1252(latin), std::optional<std::string>("Caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D \xE2\x82\xAC" "5"));
    // One unassigned byte rejects the whole text, including the readable part before it. Empty
    // input, by contrast, succeeds with an empty text.
    EXPECT_EQ(decodingWindows1252("plain \x81"), std::nullopt);
    EXPECT_EQ(decodingWindows1252(""), std::optional<std::string>(""));
}

TEST(StringHelpers, SplitDroppingEmptyAndAsciiCase) {
    // Leading, trailing and doubled separators leave no empty pieces, so a text made only of
    // separators gives an empty list.
    const std::pair<std::string, std::vector<std::string_view>> splits[] = {
        {"", {}},
        {"___", {}},
        {"a", {"a"}},
        {"_a__b_", {"a", "b"}},
        {"1280x720_3500000", {"1280x720", "3500000"}},
    };
    for (const auto& [text, pieces] : splits) EXPECT_EQ(splitDroppingEmpty(text, '_'), pieces) << text;

    // The characters @, [, ` and { border the letter ranges, so a range check that is off by one
    // would change them.
    EXPECT_EQ(asciiLowercased("HTTPS-\xC3\x89t\xC3\xA9 Z@[`{"), "https-\xC3\x89t\xC3\xA9 z@[`{");
    EXPECT_EQ(asciiUppercased("get-\xC3\xA9 a@[`{z"), "GET-\xC3\xA9 A@[`{Z");
    EXPECT_TRUE(equalsIgnoringAsciiCase("Content-TYPE", "content-type"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("Content-Type", "Content-Typ"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9"));  // no mapping outside ASCII
    // These two differ only in bit 0x20, just as the two cases of a letter do, so comparing with
    // that bit masked out would wrongly match them.
    EXPECT_FALSE(equalsIgnoringAsciiCase("@", "`"));                 // neighbours of the letters
}

}  // namespace
}  // namespace zuvo
