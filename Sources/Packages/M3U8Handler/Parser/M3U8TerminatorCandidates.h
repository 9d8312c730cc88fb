#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where line terminators may start, a bit per byte: 0x0A to 0x0D, or the lead bytes 0xC2 (NEL)
// and 0xE2 (LINE and PARAGRAPH SEPARATOR). Inline, as the line scanner looks at every block.
namespace zuvo::m3u8text {

#if defined(__SSE2__)
// The bytes 0x0A to 0x0D of `bytes`: shifted by 0x76 they are the four smallest signed bytes.
inline __m128i controlTerminators(__m128i bytes) {
    return _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(0x76)), _mm_set1_epi8(-124));
}

// The lead bytes 0xC2 (NEL) and 0xE2 (LINE and PARAGRAPH SEPARATOR) of `bytes`.
inline __m128i terminatorLeads(__m128i bytes) {
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC2))),
                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xE2))));
}

inline __m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// One bit per byte of the 16 at `p` that may start a line terminator: 0x0A to 0x0D, or the
// lead bytes 0xC2 (NEL) and 0xE2 (LINE and PARAGRAPH SEPARATOR).
inline unsigned candidateMask(const char* p) {
    const __m128i bytes = load16(p);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(controlTerminators(bytes), terminatorLeads(bytes))));
}

// The candidates of the 64 bytes at `p`; a block of ASCII only (the usual case) skips the
// search for lead bytes.
inline std::uint64_t candidateMask64(const char* p) {
    const __m128i a = load16(p), b = load16(p + 16), c = load16(p + 32), d = load16(p + 48);
    const auto bits = [](__m128i m) { return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))); };
    if (bits(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
        return bits(_mm_or_si128(controlTerminators(a), terminatorLeads(a))) |
               bits(_mm_or_si128(controlTerminators(b), terminatorLeads(b))) << 16 |
               bits(_mm_or_si128(controlTerminators(c), terminatorLeads(c))) << 32 |
               bits(_mm_or_si128(controlTerminators(d), terminatorLeads(d))) << 48;
    }
    return bits(controlTerminators(a)) | bits(controlTerminators(b)) << 16 | bits(controlTerminators(c)) << 32 |
           bits(controlTerminators(d)) << 48;
}

#else
inline std::uint64_t candidateMask64(const char* p) {
    std::uint64_t mask = 0;
    for (int k = 0; k < 64; ++k) {
        const auto b = static_cast<unsigned char>(p[k]);
        if ((b >= 0x0A && b <= 0x0D) || b == 0xC2 || b == 0xE2) mask |= std::uint64_t{1} << k;
    }
    return mask;
}
#endif

}  // namespace zuvo::m3u8text
