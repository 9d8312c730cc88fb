#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Packages/M3U8Handler/Parser/M3U8TerminatorCandidates.h"

// Text primitives of the playlist grammar. They work on UTF-8 bytes as they are; an invalid
// sequence is never a digit or a line terminator, and nothing here fails on it.
namespace zuvo::m3u8text {

/// Length in bytes of the line terminator that starts at `i` (LF, VT, FF, CR, NEL, LINE
/// SEPARATOR or PARAGRAPH SEPARATOR, each one terminator by itself), or 0.
std::size_t lineTerminatorLength(std::string_view text, std::size_t i);

/// Index of the first line terminator at or after `from`, or `text.size()` when there is none;
/// its length is stored in `length` (0 when none was found).
std::size_t findLineTerminator(std::string_view text, std::size_t from, std::size_t& length);

bool containsLineTerminator(std::string_view text);

/// Finds the line terminators of one text in order. It examines the text 64 bytes at a time
/// and keeps the candidates of the current block between calls, so that splitting a text into
/// its lines costs about as much as one pass over it.
class LineTerminatorScanner {
public:
    explicit LineTerminatorScanner(std::string_view text) : text_(text) {}

    /// The first terminator at or after `from`, or `text.size()` with `length` 0 when there is
    /// none. `from` must not decrease from one call to the next.
    std::size_t next(std::size_t from, std::size_t& length) {
        for (;;) {
            while (mask_ == 0) {
                if (blockEnd_ >= text_.size()) {
                    length = 0;
                    return text_.size();
                }
                loadBlock();
            }
            const std::size_t at = blockStart_ + static_cast<std::size_t>(__builtin_ctzll(mask_));
            mask_ &= mask_ - 1;
            if (at < from) continue;
            if (static_cast<unsigned char>(text_[at]) <= 0x0D) {
                length = 1;
                return at;
            }
            if ((length = lineTerminatorLength(text_, at)) != 0) return at;
        }
    }

private:
    void loadBlock() {
        blockStart_ = blockEnd_;
        blockEnd_ += 64;
        mask_ = blockEnd_ <= text_.size() ? candidateMask64(text_.data() + blockStart_) : tailCandidates();
    }
    // The last block, shorter than 64 bytes.
    std::uint64_t tailCandidates() const;

    std::string_view text_;
    std::size_t blockStart_ = 0;
    std::size_t blockEnd_ = 0;
    std::uint64_t mask_ = 0;  // candidates of the current block not yet handed out
};

/// Length in bytes of the decimal digit (any character of the Unicode category Nd, as the
/// regular-expression class \d matches it) that starts at `i`, or 0.
std::size_t decimalDigitLength(std::string_view text, std::size_t i);

/// The whole text as a decimal integer: an optional sign and ASCII digits within 64 bits.
bool parseInteger(std::string_view text, std::int64_t& value);

/// The usual segment duration, one or two digits, a point and three digits ("9.009",
/// "10.000"), read at their places: one division of two exact values, so correctly rounded.
template <class T>
[[gnu::always_inline]] inline bool parseMillisecondDecimal(std::string_view text, T& value) {
    const std::size_t size = text.size();
    if (size != 5 && size != 6) return false;
    const char* point = text.data() + size - 4;
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
    const unsigned first = digit(text[0]), last = digit(point[-1]);
    const unsigned tenths = digit(point[1]), hundredths = digit(point[2]), thousandths = digit(point[3]);
    // Tested all at once: the usual text passes every test.
    if ((point[0] != '.') | (first > 9) | (last > 9) | (tenths > 9) | (hundredths > 9) | (thousandths > 9)) return false;
    // Without a branch on the length, which varies from segment to segment.
    const unsigned twoDigits = static_cast<unsigned>(size - 5);
    const unsigned whole = first + twoDigits * (first * 9 + last);
    const unsigned thousandthsInAll = whole * 1000 + tenths * 100 + hundredths * 10 + thousandths;
    if constexpr (std::is_same_v<T, float>) {
        // A product in double rounds to the same float as the exact quotient: below 100000, a
        // quotient by 1000 lies at least 1e-11 of its value away from a point halfway between
        // two floats, and the product errs by less than 2e-16. It is faster than a division.
        value = static_cast<float>(static_cast<double>(thousandthsInAll) * 0.001);
    } else {
        value = static_cast<T>(thousandthsInAll) / static_cast<T>(1000);
    }
    return true;
}

/// A whole number of ASCII digits that T holds exactly (a width, a height, a duration of whole
/// seconds), as the general conversion reads it.
template <class T>
bool parseWholeNumber(std::string_view text, T& value) {
    constexpr std::size_t kMaxDigits = sizeof(T) == sizeof(float) ? 7 : 15;
    if (text.empty() || text.size() > kMaxDigits) return false;
    std::uint64_t number = 0;
    for (const char c : text) {
        const auto digit = static_cast<unsigned>(c - '0');
        if (digit > 9) return false;
        number = number * 10 + digit;
    }
    value = static_cast<T>(number);
    return true;
}

/// Every other text of `parseDouble` and `parseFloat`.
bool parseDoubleInGeneral(std::string_view text, double& value);
bool parseFloatInGeneral(std::string_view text, float& value);

/// The whole text as a floating-point number in the C locale's syntax (decimal, exponent,
/// hexadecimal, inf, nan); false for an empty text or one that begins with a blank.
inline bool parseDouble(std::string_view text, double& value) {
    return parseMillisecondDecimal(text, value) || parseWholeNumber(text, value) || parseDoubleInGeneral(text, value);
}
[[gnu::always_inline]] inline bool parseFloat(std::string_view text, float& value) {
    return parseMillisecondDecimal(text, value) || parseWholeNumber(text, value) || parseFloatInGeneral(text, value);
}

inline std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t value;
    return parseInteger(text, value) ? std::optional(value) : std::nullopt;
}
inline std::optional<double> parseDouble(std::string_view text) {
    double value;
    return parseDouble(text, value) ? std::optional(value) : std::nullopt;
}
[[gnu::always_inline]] inline std::optional<float> parseFloat(std::string_view text) {
    float value;
    return parseFloat(text, value) ? std::optional(value) : std::nullopt;
}

/// True when `text` at `i` holds `pattern` compared without regard to case, as a regular
/// expression engine with full case folding compares. `pattern` is ASCII; the non-ASCII
/// characters that fold to ASCII letters match too: LONG S for "s", KELVIN SIGN for "k", the
/// ligatures LONG S T and ST for "st". `matchedLength` receives the bytes used.
bool matchesCaseInsensitive(std::string_view text, std::size_t i, std::string_view pattern,
                            std::size_t& matchedLength);

/// True when the text in upper case equals `upperWord` (ASCII capitals). Besides ASCII letters,
/// DOTLESS I and LONG S upper-case to I and S, so they count as those letters.
bool equalsUppercased(std::string_view text, std::string_view upperWord);

}  // namespace zuvo::m3u8text
