/*
 * Turns outside bytes into UTF-8 text. Validation and repair walk the input alike: eight ASCII
 * bytes at a time where possible, otherwise one sequence through decodeUtf8Scalar, whose zero
 * result means ill-formed. That function and maximalSubpart take their limits from leadOf, so what
 * is rejected and how much is replaced follow the same rules. The Windows-1252 path maps single
 * bytes to code points and encodes them with appendUtf8.
 */
#include "Core/ZuvoFoundation/Text/TextDecoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace zuvo {
namespace {

// Plain char may be signed, in which case 0xE2 would be negative and fail the range tests below.
unsigned char byteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// What a lead byte promises: the sequence length (0 for a byte that leads nothing) and the
// range of the second byte, which is where overlong forms, surrogates and values above
// U+10FFFF are told apart.
struct Lead {
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t bits = 0;
};

// 0xC0 and 0xC1 could only start overlong forms of ASCII, and 0xF5 and up would pass U+10FFFF, so
// they keep length 0 just like continuation bytes.
Lead leadOf(unsigned char b) {
    Lead lead;
    if (b >= 0xC2 && b <= 0xDF) {
        lead.length = 2;
        lead.bits = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        lead.length = 3;
        lead.bits = b & 0x0F;
        // E0 9F BF would be U+07FF, which fits in two bytes.
        if (b == 0xE0) lead.low = 0xA0;
        // ED A0 80 would be U+D800, the first surrogate.
        if (b == 0xED) lead.high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        lead.length = 4;
        lead.bits = b & 0x07;
        // F0 8F BF BF would be U+FFFF, which fits in three bytes.
        if (b == 0xF0) lead.low = 0x90;
        // F4 90 80 80 would be U+110000, one past the last code point.
        if (b == 0xF4) lead.high = 0x8F;
    }
    return lead;
}

// How many bytes from `i` belong to the ill-formed subsequence there (at least one).
std::size_t maximalSubpart(std::string_view bytes, std::size_t i) {
    const Lead lead = leadOf(byteAt(bytes, i));
    std::size_t end = i + 1;
    // For E2 82 41 this stops at 41 and gives 2, so the letter is decoded afresh. For ED A0 80 the
    // second byte already fails, giving 1. A byte that leads nothing has length 0 and skips the
    // loop.
    for (std::size_t k = 1; k < lead.length && end < bytes.size(); ++k, ++end) {
        const unsigned char b = byteAt(bytes, end);
        const bool fits = k == 1 ? (b >= lead.low && b <= lead.high) : isContinuation(b);
        if (!fits) break;
    }
    return end - i;
}

bool asciiWordAt(std::string_view bytes, std::size_t i) {
    std::uint64_t word;
    // The copy avoids an unaligned read. The mask tests the top bit of each byte, so byte order
    // does not matter. The caller must make sure that eight bytes remain.
    std::memcpy(&word, bytes.data() + i, 8);
    return (word & 0x8080808080808080ULL) == 0;
}

// U+0000 marks the bytes that Windows-1252 leaves unassigned.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::size_t decodeUtf8Scalar(std::string_view bytes, std::size_t i, char32_t& codePoint) {
    const unsigned char first = byteAt(bytes, i);
    if (first < 0x80) {
        codePoint = first;
        return 1;
    }
    const Lead lead = leadOf(first);
    // Written as a subtraction, which cannot wrap because i is below the size; past this point
    // every byte of the sequence can be read.
    if (lead.length == 0 || lead.length > bytes.size() - i) return 0;
    const unsigned char second = byteAt(bytes, i + 1);
    if (second < lead.low || second > lead.high) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts with bits 2, becomes 0x82 here and
    // 0x20AC after the loop.
    char32_t value = (lead.bits << 6) | (second & 0x3F);
    for (std::size_t k = 2; k < lead.length; ++k) {
        const unsigned char b = byteAt(bytes, i + k);
        if (!isContinuation(b)) return 0;
        value = (value << 6) | (b & 0x3F);
    }
    codePoint = value;
    return lead.length;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // i is on a sequence boundary here, so the skip cannot jump into the middle of a sequence.
        if (i + 8 <= bytes.size() && asciiWordAt(bytes, i)) {
            i += 8;
            continue;
        }
        char32_t codePoint;
        const std::size_t length = decodeUtf8Scalar(bytes, i, codePoint);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void appendDecodingUtf8(std::string_view bytes, std::string& out) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::size_t i = 0;
    std::size_t clean = 0;  // start of the well-formed stretch not yet copied
    while (i < bytes.size()) {
        if (i + 8 <= bytes.size() && asciiWordAt(bytes, i)) {
            i += 8;
            continue;
        }
        char32_t codePoint;
        const std::size_t length = decodeUtf8Scalar(bytes, i, codePoint);
        if (length != 0) {
            i += length;
            continue;
        }
        // Well-formed text is copied in whole stretches, only when a bad byte or the end is
        // reached.
        out.append(bytes.substr(clean, i - clean));
        out.append(kReplacement);
        // At least one byte is consumed, so the loop moves on, and never more than remain, so
        // clean stays a valid start for the final substr.
        i += maximalSubpart(bytes, i);
        clean = i;
    }
    out.append(bytes.substr(clean));
}

std::string decodingUtf8(std::string_view bytes) {
    std::string out;
    // Enough for well-formed input; a replaced single byte grows to three, so the string may still
    // have to grow.
    out.reserve(bytes.size());
    appendDecodingUtf8(bytes, out);
    return out;
}

std::optional<std::string> decodingWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else if (b < 0xA0) {
            const char16_t mapped = kWindows1252High[b - 0x80];
            // The text built so far is dropped, so a caller never sees a partial result.
            if (mapped == 0) return std::nullopt;
            appendUtf8(mapped, out);
        } else {
            // 0xE9 stays U+00E9 and is written as C3 A9.
            appendUtf8(b, out);
        }
    }
    return out;
}

void appendUtf8(char32_t codePoint, std::string& out) {
    // The first limit that fits picks the shortest form, the only one decodeUtf8Scalar accepts
    // back.
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace zuvo
