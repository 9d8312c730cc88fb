/*
 * Finds the first timing line in a text by one of two routes, chosen in `compile` and told apart
 * afterwards by whether `regex_` is null. With a null `regex_`, `firstMatch` jumps from colon to
 * colon and tests each candidate with `isStandardMatchAt`; otherwise RE2 searches. The shape test
 * works on 16-byte blocks with SSE2 and on single bytes without it, and both forms accept the same
 * strings.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/TimecodeRegex.h"

#include <re2/re2.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zuvo {
#if !defined(__SSE2__)
namespace {

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

}  // namespace
#endif

std::optional<TimecodeRegex> TimecodeRegex::compile(const std::string& pattern) {
    // The comparison is exact: an equivalent pattern spelled differently goes to RE2.
    if (pattern == standardPattern) return TimecodeRegex(pattern, nullptr);
    RE2::Options options;
    options.set_log_errors(false);
    // Unlike ICU's, RE2's "." matches the rarer line terminators (CR, VT, FF, NEL, LS, PS).
    auto regex = std::make_shared<const RE2>(pattern, options);
    if (!regex->ok()) return std::nullopt;
    return TimecodeRegex(pattern, std::move(regex));
}

bool TimecodeRegex::isStandardMatchAt(const char* t) {
#if defined(__SSE2__)
    // Two overlapping 16-byte windows, [0, 16) and [13, 29): digits where the shape has '0',
    // the shape's own character elsewhere.
    static constexpr char shape[] = "00:00:00,000 --> 00:00:00,000";
    const auto window = [](const char* bytesAt, const char* shapeAt) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytesAt));
        const __m128i wanted = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shapeAt));
        const __m128i digitPlace = _mm_cmpeq_epi8(wanted, _mm_set1_epi8('0'));
        const __m128i value = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        // The subtraction wraps as unsigned, so one minimum tests both bounds: '5' gives 5 and
        // stays 5, ':' gives 10 and is cut to 9, '/' gives 255 and is cut to 9. Only an unchanged
        // value is a digit.
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value);
        const __m128i same = _mm_cmpeq_epi8(bytes, wanted);
        const __m128i ok = _mm_or_si128(_mm_and_si128(digitPlace, digit), _mm_andnot_si128(digitPlace, same));
        return _mm_movemask_epi8(ok) == 0xFFFF;
    };
    static_assert(sizeof shape == standardMatchLength + 1);
    // The second window starts at 13 because 13 + 16 = 29, so no byte past the match is read.
    return window(t, shape) && window(t + 13, shape + 13);
#else
    if (t[2] != ':' || t[5] != ':' || t[8] != ',' || std::memcmp(t + 12, " --> ", 5) != 0 || t[19] != ':' ||
        t[22] != ':' || t[25] != ',') {
        return false;
    }
    static constexpr int digits[] = {0, 1, 3, 4, 6, 7, 9, 10, 11, 17, 18, 20, 21, 23, 24, 26, 27, 28};
    for (int i : digits) {
        if (!isDigit(t[i])) return false;
    }
    return true;
#endif
}

std::optional<TimecodeRegex::Match> TimecodeRegex::firstMatch(std::string_view text) const {
    if (regex_) {
        re2::StringPiece match;
        if (!regex_->Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), RE2::UNANCHORED, &match, 1)) {
            return std::nullopt;
        }
        return Match{static_cast<std::size_t>(match.data() - text.data()), match.size()};
    }
    if (text.size() < standardMatchLength) return std::nullopt;
    const std::size_t last = text.size() - standardMatchLength;
    // Every match has ':' at offset 2; look for those candidates only.
    for (std::size_t from = 2; from <= last + 2;) {
        // The search ends at offset `last + 2`, the colon of the last start that still fits. A
        // 29-byte text has `last` 0, so just the byte at offset 2 is searched.
        const void* colon = std::memchr(text.data() + from, ':', last + 3 - from);
        if (!colon) break;
        const std::size_t at = static_cast<const char*>(colon) - text.data() - 2;
        if (isStandardMatchAt(text.data() + at)) return Match{at, standardMatchLength};
        from = at + 3;
    }
    return std::nullopt;
}

}  // namespace zuvo
