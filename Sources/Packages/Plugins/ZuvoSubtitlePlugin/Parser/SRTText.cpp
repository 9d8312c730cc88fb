/*
 * Reads and cleans the pieces of an SRT text: line terminators, CRs, tags, numbers and times. The
 * scanners take a view by reference and consume its front, so `scanTiming` can chain them over one
 * cursor; after a failure that cursor may stand partway. `standardTiming` reads the fixed
 * 29-character layout by offset instead. The copying and tag functions write into a buffer already
 * large enough and give back the new length.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTText.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zuvo::srt {
namespace {

void skipSpace(std::string_view& s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\n')) s.remove_prefix(1);
}

// Leading space is consumed even when the literal doesn't match. A view shorter than the literal
// compares unequal, so the end of the text needs no check of its own.
bool scanLiteral(std::string_view& s, std::string_view literal) {
    skipSpace(s);
    if (s.substr(0, literal.size()) != literal) return false;
    s.remove_prefix(literal.size());
    return true;
}

/// "H:M:S,F" with H, M and S at most 60 and F at most 999, in seconds.
std::optional<double> scanTime(std::string_view& s) {
    std::int64_t fields[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && !scanLiteral(s, i == 3 ? "," : ":")) return std::nullopt;
        skipSpace(s);
        // `scanInteger` would accept a sign, so the digit test here is what rejects "-1". A number
        // too long for 64 bits comes back clamped and then fails the range check.
        if (s.empty() || !isDigit(s.front())) return std::nullopt;
        auto value = scanInteger(s);
        if (!value || *value > (i == 3 ? 999 : 60)) return std::nullopt;
        fields[i] = *value;
    }
    // The last field counts milliseconds whatever its digit count: "01:02:03,5" gives 3723.005.
    return static_cast<double>(fields[0] * 3600 + fields[1] * 60 + fields[2]) + static_cast<double>(fields[3]) / 1000;
}

}  // namespace

std::string_view trimLineBreaks(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // `n` is the byte length of the terminator found, so a multi-byte one is removed whole; 0 ends
    // the loop.
    for (std::size_t n; begin < end && (n = lineBreakAt(begin, end)) != 0;) begin += n;
    for (std::size_t n; end > begin && (n = lineBreakBefore(begin, end)) != 0;) end -= n;
    return {begin, static_cast<std::size_t>(end - begin)};
}

// Sixteen bytes at a time: a run without CR is stored whole, one with CRs piece by piece. The
// output never runs ahead of the input, and the room is 16 bytes longer than the text, so a
// 16-byte store stays within it. Loads may read past the text up to `readable` bytes; the
// bytes past its end are masked out.
CopiedCue copyWithoutCarriageReturns(char* out, std::string_view text, std::size_t readable) {
    char* w = out;
    const char* p = text.data();
    const char* end = p + text.size();
    unsigned carriageReturns = 0, lessThans = 0;
#if defined(__SSE2__)
    const char* readEnd = text.data() + std::max(readable, text.size());
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i lessThan = _mm_set1_epi8('<');
    for (; p < end && readEnd - p >= 16; p += 16) {
        const auto count = static_cast<unsigned>(std::min<std::ptrdiff_t>(end - p, 16));
        // The last block may hold fewer than 16 bytes of text: with 5 left the mask is 0x1F, so a
        // CR or "<" beyond the text sets no flag.
        const unsigned inText = count == 16 ? 0xFFFFu : (1u << count) - 1;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, carriageReturn))) & inText;
        lessThans |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lessThan))) & inText;
        carriageReturns |= crs;
        if (crs == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w), bytes);
            w += count;
            continue;
        }
        // The loads below start as late as `p + 16` and read 16 bytes, so they need 32 readable
        // bytes from `p`; with fewer, the block is copied byte by byte.
        if (readEnd - p < 32) {
            for (unsigned i = 0; i < count; ++i) {
                *w = p[i];
                w += p[i] != '\r';
            }
            continue;
        }
        // The piece before the first CR, then each piece after a CR, with 16-byte moves that
        // the pieces after overwrite where they run too far.
        unsigned cr = static_cast<unsigned>(__builtin_ctz(crs));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), bytes);
        w += cr;
        // For "AB\rCD\r" the CR bits are 2 and 5: `w` moves 2 for "AB", then 5 - 2 - 1 = 2 for
        // "CD", then 6 - 5 - 1 = 0 for the empty piece after the last CR.
        for (unsigned rest = crs & (crs - 1);; rest &= rest - 1) {
            const unsigned next = rest ? static_cast<unsigned>(__builtin_ctz(rest)) : count;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + cr + 1)));
            w += next - cr - 1;
            if (!rest) break;
            cr = next;
        }
    }
#endif
    // Handles what is left when fewer than 16 bytes are readable, or the whole text without SSE2.
    // Each byte is stored, but `w` stays put on a CR, so the next byte overwrites it.
    for (; p < end; ++p) {
        *w = *p;
        carriageReturns |= *p == '\r';
        lessThans |= *p == '<';
        w += *p != '\r';
    }
    return {{carriageReturns != 0, lessThans != 0}, static_cast<std::size_t>(w - out)};
}

CueCharacters appendWithoutCarriageReturns(std::string& out, std::string_view text, std::size_t readable) {
    const std::size_t start = out.size();
    // The 16 spare bytes take the overrun of the vector stores and are cut off again below. `text`
    // must not point into `out`, because the resize may move its storage.
    out.resize(start + text.size() + 16);
    const CopiedCue copied = copyWithoutCarriageReturns(out.data() + start, text, readable);
    out.resize(start + copied.size);
    return copied.characters;
}

std::string withoutCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendWithoutCarriageReturns(out, text);
    return out;
}

// Works in place: `w` never passes the read position, and `memmove` copes with the overlap.
// "<i>Hi</i>" becomes "Hi" and returns 2.
std::size_t removeTags(char* text, std::size_t size) {
    char* w = text;
    const char* p = text;
    const char* end = text + size;
    const auto keep = [&w](const char* from, const char* to) {
        std::memmove(w, from, static_cast<std::size_t>(to - from));
        w += to - from;
    };
    while (p < end) {
        const char* open = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!open) break;
        const char* q = open + 1;
        const char* close = nullptr;
        for (; q < end && lineBreakAt(q, end) == 0; ++q) {
            // A ">" right after the "<" doesn't close the tag, so "<>" alone stays, while "<>b>"
            // is removed as one tag.
            if (*q == '>' && q > open + 1) {
                close = q;
                break;
            }
        }
        if (close) {
            keep(p, open);
            p = close + 1;
        } else {
            // No "<" before this line's end starts a tag either.
            keep(p, q);
            p = q;
        }
    }
    keep(p, end);
    return static_cast<std::size_t>(w - text);
}

std::string withoutTags(std::string_view text) {
    std::string out(text);
    out.resize(removeTags(out.data(), out.size()));
    return out;
}

std::optional<std::int64_t> scanInteger(std::string_view& s) {
    skipSpace(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !isDigit(s.front())) return std::nullopt;
    constexpr auto limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool overflow = false;
    for (; !s.empty() && isDigit(s.front()); s.remove_prefix(1)) {
        const int digit = s.front() - '0';
        // After an overflow the remaining digits are still consumed, so the cursor ends up behind
        // the whole number and the result is clamped to the limit of its sign.
        if (value > limit / 10 || (value == limit / 10 && digit > limit % 10)) overflow = true;
        if (!overflow) value = value * 10 + digit;
    }
    if (overflow) return negative ? std::numeric_limits<std::int64_t>::min() : limit;
    return negative ? -value : value;
}

// Text after the second time is ignored, and an end earlier than the start is passed on as read.
std::optional<SubtitleRecord::Timecode> scanTiming(std::string_view s) {
    auto start = scanTime(s);
    if (!start || !scanLiteral(s, "-->")) return std::nullopt;
    auto end = scanTime(s);
    if (!end) return std::nullopt;
    return SubtitleRecord::Timecode{*start, *end};
}

// Nothing is checked for shape here: `t` must point to 29 characters already matched against the
// standard pattern. The second time starts at offset 17, after 12 characters of time and 5 of "
// --> "; "00:01:02,500" gives 62.5.
std::optional<SubtitleRecord::Timecode> standardTiming(const char* t) {
    const auto two = [t](int i) { return (t[i] - '0') * 10 + (t[i + 1] - '0'); };
    const int h0 = two(0), m0 = two(3), s0 = two(6), f0 = (t[9] - '0') * 100 + two(10);
    const int h1 = two(17), m1 = two(20), s1 = two(23), f1 = (t[26] - '0') * 100 + two(27);
    if ((h0 > 60) | (m0 > 60) | (s0 > 60) | (h1 > 60) | (m1 > 60) | (s1 > 60)) return std::nullopt;
    // The arithmetic matches `scanTime`, so both routes give the same doubles for the same timing.
    return SubtitleRecord::Timecode{static_cast<double>(h0 * 3600 + m0 * 60 + s0) + static_cast<double>(f0) / 1000,
                                    static_cast<double>(h1 * 3600 + m1 * 60 + s1) + static_cast<double>(f1) / 1000};
}

}  // namespace zuvo::srt
