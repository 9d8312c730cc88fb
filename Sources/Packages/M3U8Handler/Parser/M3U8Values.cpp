/*
 * Cuts values out of playlist tag texts and converts sizes and flags. The three colon-based
 * extractors share one backward search, which reproduces the greedy first group of their patterns,
 * and return views into the caller's line, so that line must outlive the results. They only cut
 * text; turning a piece into a number is left to the caller.
 */
#include "Packages/M3U8Handler/Parser/M3U8Values.h"

#include <string>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo::m3u8values {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The last ":" that a decimal digit follows, the digit ending at or before `limit`; npos when
// there is none.
std::size_t lastColonBeforeDigit(std::string_view line, std::size_t limit) {
    // Going backwards, the first colon that qualifies is the last one in the line. In "X:10:b" the
    // colon before "b" is passed over and the one before "10" is returned.
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i] != ':') continue;
        const std::size_t digit = i + 1 < line.size() ? m3u8text::decimalDigitLength(line, i + 1) : 0;
        if (digit != 0 && i + 1 + digit <= limit) return i;
    }
    return npos;
}

}  // namespace

Size size(std::string_view text) {
    std::optional<std::string_view> first;
    std::string_view last;
    std::size_t start = 0;
    // The start may equal the size, after a trailing "x" or for an empty text; that round finds an
    // empty piece and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('x', start);
        if (end == npos) end = text.size();
        if (end > start) {
            last = text.substr(start, end - start);
            if (!first) first = last;
        }
        start = end + 1;
    }
    if (!first) return {};
    // "1280x720" gives 1280 and 720, while a lone "1280" is both first and last and gives 1280 for
    // each.
    return {m3u8text::parseDouble(*first).value_or(0), m3u8text::parseDouble(last).value_or(0)};
}

std::optional<bool> boolean(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const auto is = [&text](std::string_view word) { return equalsIgnoringAsciiCase(*text, word); };
    if (is("yes") || is("true") || is("t") || is("y")) return true;
    // An empty text is false, unlike an absent one, which returned none above.
    if (is("no") || is("false") || is("f") || is("n") || text->empty()) return false;
    // Lower case changes no sign or digit.
    if (const auto number = m3u8text::parseInteger(*text)) return *number != 0;
    return std::nullopt;
}

std::optional<std::string_view> digitsAfterLastColon(std::string_view line, bool mayHoldTerminators) {
    if (mayHoldTerminators && m3u8text::containsLineTerminator(line)) return std::nullopt;
    const std::size_t colon = lastColonBeforeDigit(line, line.size());
    if (colon == npos) return line;
    // The colon was chosen because a digit follows it, so the loop takes at least one digit.
    std::size_t end = colon + 1;
    while (end < line.size()) {
        const std::size_t digit = m3u8text::decimalDigitLength(line, end);
        if (digit == 0) break;
        end += digit;
    }
    return line.substr(colon + 1, end - colon - 1);
}

std::optional<std::pair<std::string_view, std::string_view>> rangeWithOffset(std::string_view line,
                                                                          bool mayHoldTerminators) {
    if (mayHoldTerminators && m3u8text::containsLineTerminator(line)) return std::nullopt;
    const std::size_t at = line.rfind('@');
    // Searching only the part before the last "@" makes sure the digit lies between the colon and
    // that "@".
    const std::size_t colon = at == npos ? npos : lastColonBeforeDigit(line.substr(0, at), at);
    // Covers a missing "@" as well as a missing colon. "X:100@20" passes and gives "100" and "20";
    // "X:@20" gives the whole line twice.
    if (colon == npos) return std::pair{line, line};
    return std::pair{line.substr(colon + 1, at - colon - 1), line.substr(at + 1)};
}

std::optional<std::string_view> textAfterLastColon(std::string_view line, bool mayHoldTerminators) {
    if (mayHoldTerminators && m3u8text::containsLineTerminator(line)) return std::nullopt;
    const std::size_t colon = lastColonBeforeDigit(line, line.size());
    if (colon == npos) return line;
    // Anything may follow the first digit, but a later colon with a digit moves the start: "X:9,at
    // 10:30" gives "30".
    return line.substr(colon + 1);
}

}  // namespace zuvo::m3u8values
