/*
 * Splits text at line terminators, converts numbers and compares words, all on raw UTF-8 bytes. A
 * terminator search first marks bytes that could start a terminator, then lets
 * lineTerminatorLength confirm the multi-byte ones. Floating-point conversion goes from cheap to
 * general: an exact division, then from_chars, then the C library under a fixed "C" locale. That
 * locale is the one piece of state the functions here share, so calls are otherwise independent.
 * Number parsers report failure through their bool result, and the floating-point ones may already
 * have written to the output by then.
 */
#include "Packages/M3U8Handler/Parser/M3U8Text.h"

#include "Core/ZuvoFoundation/Text/TextDecoding.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <locale.h>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zuvo::m3u8text {
namespace {

// Plain char may be signed, in which case a test such as b < 0x80 would hold for every byte;
// callers compare the unsigned value returned here. The index must be below the text's size.
unsigned char byteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// The runs of the Unicode category Nd (decimal digits) outside ASCII.
struct DigitRange {
    // Both ends belong to the range.
    char32_t first;
    char32_t last;
};
// The ranges must stay in ascending order without overlap, since isNonAsciiDigit stops at the
// first one that begins above its argument.
constexpr DigitRange kNonAsciiDigits[] = {
    {0x660, 0x669},     {0x6F0, 0x6F9},     {0x7C0, 0x7C9},     {0x966, 0x96F},
    {0x9E6, 0x9EF},     {0xA66, 0xA6F},     {0xAE6, 0xAEF},     {0xB66, 0xB6F},
    {0xBE6, 0xBEF},     {0xC66, 0xC6F},     {0xCE6, 0xCEF},     {0xD66, 0xD6F},
    {0xDE6, 0xDEF},     {0xE50, 0xE59},     {0xED0, 0xED9},     {0xF20, 0xF29},
    {0x1040, 0x1049},   {0x1090, 0x1099},   {0x17E0, 0x17E9},   {0x1810, 0x1819},
    {0x1946, 0x194F},   {0x19D0, 0x19D9},   {0x1A80, 0x1A89},   {0x1A90, 0x1A99},
    {0x1B50, 0x1B59},   {0x1BB0, 0x1BB9},   {0x1C40, 0x1C49},   {0x1C50, 0x1C59},
    {0xA620, 0xA629},   {0xA8D0, 0xA8D9},   {0xA900, 0xA909},   {0xA9D0, 0xA9D9},
    {0xA9F0, 0xA9F9},   {0xAA50, 0xAA59},   {0xABF0, 0xABF9},   {0xFF10, 0xFF19},
    {0x104A0, 0x104A9}, {0x10D30, 0x10D39}, {0x11066, 0x1106F}, {0x110F0, 0x110F9},
    {0x11136, 0x1113F}, {0x111D0, 0x111D9}, {0x112F0, 0x112F9}, {0x11450, 0x11459},
    {0x114D0, 0x114D9}, {0x11650, 0x11659}, {0x116C0, 0x116C9}, {0x11730, 0x11739},
    {0x118E0, 0x118E9}, {0x11950, 0x11959}, {0x11C50, 0x11C59}, {0x11D50, 0x11D59},
    {0x11DA0, 0x11DA9}, {0x11F50, 0x11F59}, {0x16A60, 0x16A69}, {0x16AC0, 0x16AC9},
    {0x16B50, 0x16B59}, {0x1D7CE, 0x1D7FF}, {0x1E140, 0x1E149}, {0x1E2F0, 0x1E2F9},
    {0x1E4F0, 0x1E4F9}, {0x1E950, 0x1E959}, {0x1FBF0, 0x1FBF9},
};

// For U+0700 the first two ranges end below it and the third begins at U+07C0, so the search ends
// there with false.
bool isNonAsciiDigit(char32_t c) {
    for (const auto& range : kNonAsciiDigits) {
        if (c < range.first) return false;
        if (c <= range.last) return true;
    }
    return false;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Created on the first call and kept for the life of the process. Passing it explicitly keeps "."
// as the decimal point even if the program has set another locale.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The C library's conversion over a NUL-terminated copy; the whole text must be consumed.
template <class T, class Convert>
[[gnu::noinline]] bool convertWithLibc(std::string_view text, Convert convert, T& value) {
    // Texts of up to 63 bytes fit here with their NUL and need no heap allocation; longer ones go
    // through the string.
    char small[64];
    std::string large;
    const char* begin = small;
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
    } else {
        large.assign(text);
        begin = large.c_str();
    }
    char* end = nullptr;
    value = convert(begin, &end, cLocale());
    // A NUL inside the text stops the conversion early and so fails here. Range errors are not
    // looked at: "1e999" is consumed whole and counts as a success with the infinity that strtod
    // returns.
    return end == begin + text.size();
}

// Plain decimals such as "9.009" whose digits, read as one integer, are exact in T and whose
// power of ten is exact in T: one division of two exact values, so correctly rounded (Clinger's
// fast path).
template <class T>
bool parseSimpleDecimal(std::string_view text, T& value) {
    // Every integer up to 2^24 is exact in a float, and up to 2^53 in a double.
    constexpr std::uint64_t kMaxMantissa = std::uint64_t{1} << (std::is_same_v<T, float> ? 24 : 53);
    // 10^10 is the largest power of ten that a float holds exactly, and 10^22 the largest for a
    // double. The larger entries of the table are therefore never used for float.
    constexpr std::size_t kMaxExactPower = std::is_same_v<T, float> ? 10 : 22;
    static constexpr T kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text.data();
    const char* const end = p + text.size();
    // Reads the first character unchecked, so the text must not be empty; parseFloating makes sure
    // of that.
    const bool negative = *p == '-';
    if (negative) ++p;
    const auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') <= 9; };
    std::uint64_t mantissa = 0;
    const char* const integerStart = p;
    while (p < end && isDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    // Leading zeros count too, so the limit of 19 below is on digits written, not on significant
    // ones. With more digits the mantissa may have wrapped, which is why the count is tested as
    // well as the value.
    std::size_t digits = static_cast<std::size_t>(p - integerStart);
    std::size_t fraction = 0;
    if (p < end && *p == '.') {
        const char* const fractionStart = ++p;
        while (p < end && isDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        fraction = static_cast<std::size_t>(p - fractionStart);
        digits += fraction;
    }
    // At most 19 digits cannot overflow 64 bits.
    if (p != end || digits == 0 || digits > 19 || mantissa > kMaxMantissa || fraction > kMaxExactPower) return false;
    // "-12.5" arrives here with mantissa 125 and fraction 1: 125 / 10 gives 12.5, and the sign is
    // applied afterwards, which also keeps the sign of "-0".
    const T magnitude = static_cast<T>(mantissa) / kPowers[fraction];
    value = negative ? -magnitude : magnitude;
    return true;
}

template <class T, class Convert>
bool parseFloating(std::string_view text, Convert convert, T& value) {
    // strtod and strtof skip leading blanks by themselves, so without this test " 1" would be
    // accepted by the last step.
    if (text.empty() || isBlank(text.front())) return false;
    if (parseSimpleDecimal(text, value)) return true;
    // Correctly rounded like the C library, so a full match gives the same value; the rest
    // (a leading plus, hexadecimal, out of range) goes to the C library itself.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A partial match is not yet a failure: from_chars stops after the "0" of "0x10", which the C
    // library then reads in full.
    if (ec == std::errc() && ptr == text.data() + text.size()) return true;
    return convertWithLibc(text, convert, value);
}

}  // namespace

// The index must lie within the text. CR LF is two terminators of one byte each, and a sequence
// cut off by the end of the text gives 0.
std::size_t lineTerminatorLength(std::string_view text, std::size_t i) {
    const unsigned char b = byteAt(text, i);
    if (b >= 0x0A && b <= 0x0D) return 1;
    if (b == 0xC2) return i + 1 < text.size() && byteAt(text, i + 1) == 0x85 ? 2 : 0;
    if (b == 0xE2) {
        return i + 2 < text.size() && byteAt(text, i + 1) == 0x80 &&
                       (byteAt(text, i + 2) == 0xA8 || byteAt(text, i + 2) == 0xA9)
                   ? 3
                   : 0;
    }
    return 0;
}

#if defined(__SSE2__)
namespace {

// The first terminator among the candidates of `mask` (bit k standing for `base + k`), or npos.
inline std::size_t firstTerminator(std::string_view text, std::size_t base, std::uint64_t mask, std::size_t& length) {
    // Each round takes the lowest set bit, hence the earliest candidate, and clears it if it
    // proves false. The two bytes C2 A9, for example, raise a bit for C2, but the second byte is
    // not 85.
    while (mask != 0) {
        const std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(mask));
        // Candidates are 0A to 0D, C2 or E2 only, so a byte this small needs no further check.
        if (static_cast<unsigned char>(text[at]) <= 0x0D) {
            length = 1;
            return at;
        }
        // Looks at the whole text rather than the block, so a sequence that starts in one block
        // and ends in the next is still recognised.
        if ((length = lineTerminatorLength(text, at)) != 0) return at;
        mask &= mask - 1;
    }
    return std::string_view::npos;
}

}  // namespace
#endif

std::size_t findLineTerminator(std::string_view text, std::size_t from, std::size_t& length) {
    const std::size_t size = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    const char* data = text.data();
    // Lines are short: one round looks at 64 bytes, most lines end within it.
    for (; i + 64 <= size; i += 64) {
        const std::uint64_t mask = candidateMask64(data + i);
        if (mask == 0) continue;
        const std::size_t at = firstTerminator(text, i, mask, length);
        if (at != std::string_view::npos) return at;
    }
    // Fewer than 64 bytes are left: at most three rounds of 16, then up to 15 single bytes. No
    // load reaches past the end of the text.
    for (; i + 16 <= size; i += 16) {
        const unsigned mask = candidateMask(data + i);
        if (mask == 0) continue;
        const std::size_t at = firstTerminator(text, i, mask, length);
        if (at != std::string_view::npos) return at;
    }
#endif
    for (; i < size; ++i) {
        if ((length = lineTerminatorLength(text, i)) != 0) return i;
    }
    length = 0;
    return size;
}

// The zero padding allows a full 64-byte load without reading beyond the text, and zero is no
// candidate, so no bit can stand for a position past the end. next() loads a block only while text
// remains, which keeps the byte count between 1 and 63 here.
std::uint64_t LineTerminatorScanner::tailCandidates() const {
    const std::size_t available = text_.size() - blockStart_;
    char padded[64] = {};
    std::memcpy(padded, text_.data() + blockStart_, available);
    return candidateMask64(padded);
}

bool containsLineTerminator(std::string_view text) {
    std::size_t length = 0;
    return findLineTerminator(text, 0, length) != text.size();
}

// ASCII is settled without decoding; a sequence for which the decoder returns length 0 is no
// digit.
std::size_t decimalDigitLength(std::string_view text, std::size_t i) {
    const unsigned char b = byteAt(text, i);
    if (b < 0x80) return b >= '0' && b <= '9' ? 1 : 0;
    char32_t codePoint = 0;
    const std::size_t length = zuvo::decodeUtf8Scalar(text, i, codePoint);
    return length != 0 && isNonAsciiDigit(codePoint) ? length : 0;
}

bool parseInteger(std::string_view text, std::int64_t& result) {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return false;
    // The negative range reaches one further, to 2^63, so that the smallest 64-bit integer can be
    // read.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t value = 0;
    // Eighteen digits stay below the limit; only the digits after them need the range check.
    const std::size_t unchecked = std::min(text.size(), i + 18);
    for (; i < unchecked; ++i) {
        // Characters below "0" wrap to a huge unsigned number, so the single test against 9
        // refuses them too.
        const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
        if (digit > 9) return false;
        value = value * 10 + digit;
    }
    for (; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
        if (digit > 9) return false;
        // Tests value * 10 + digit > limit without overflowing. For 9223372036854775808 the last
        // digit gives (limit - 8) / 10 = 922337203685477579, less than the value
        // 922337203685477580, so it is refused; a final 7 passes.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    // Negating while unsigned avoids signed overflow when the value is 2^63.
    result = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
    return true;
}

bool parseDoubleInGeneral(std::string_view text, double& value) {
    return parseFloating(text, strtod_l, value);
}

bool parseFloatInGeneral(std::string_view text, float& value) {
    return parseFloating(text, strtof_l, value);
}

bool matchesCaseInsensitive(std::string_view text, std::size_t i, std::string_view pattern,
                            std::size_t& matchedLength) {
    const auto lower = [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    // The text position moves separately from the pattern position because a folded character may
    // take more bytes than the letters it matches: KELVIN SIGN followed by "ey" matches "key" with
    // a length of 5.
    std::size_t j = i;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (j >= text.size()) return false;
        const char p = lower(static_cast<unsigned char>(pattern[k]));
        const unsigned char b = byteAt(text, j);
        if (b < 0x80 && lower(b) == p) {
            // substr cuts off at the end of the text, so a truncated sequence simply compares
            // unequal here and in the branches below.
            j += 1;
        } else if (p == 's' && text.substr(j, 2) == "\xC5\xBF") {  // LATIN SMALL LETTER LONG S
            j += 2;
        } else if (p == 'k' && text.substr(j, 3) == "\xE2\x84\xAA") {  // KELVIN SIGN
            j += 3;
        } else if (p == 's' && k + 1 < pattern.size() && lower(static_cast<unsigned char>(pattern[k + 1])) == 't' &&
                   (text.substr(j, 3) == "\xEF\xAC\x85" || text.substr(j, 3) == "\xEF\xAC\x86")) {
            j += 3;  // the ligatures LONG S T and ST fold to "st"
            ++k;
        } else {
            return false;
        }
    }
    matchedLength = j - i;
    return true;
}

// Only the text is folded; a lower-case letter in upperWord would never match.
bool equalsUppercased(std::string_view text, std::string_view upperWord) {
    std::size_t j = 0;
    for (const char w : upperWord) {
        if (j >= text.size()) return false;
        const unsigned char b = byteAt(text, j);
        if (b < 0x80) {
            const char upper = (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A')
                                                      : static_cast<char>(b);
            if (upper != w) return false;
            j += 1;
        } else if (w == 'I' && text.substr(j, 2) == "\xC4\xB1") {
            j += 2;
        } else if (w == 'S' && text.substr(j, 2) == "\xC5\xBF") {
            j += 2;
        } else {
            return false;
        }
    }
    // The word is used up, but the text must be too: "yes!" against "YES" stops at 3 of 4 bytes
    // and fails.
    return j == text.size();
}

}  // namespace zuvo::m3u8text
