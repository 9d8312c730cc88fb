#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTText.h"

#include <cstring>
#include <limits>

namespace zuvo::srt {
namespace {

unsigned char byte(const char* p, std::ptrdiff_t i) { return static_cast<unsigned char>(p[i]); }

void skipSpace(std::string_view& s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\n')) s.remove_prefix(1);
}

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
        if (s.empty() || !isDigit(s.front())) return std::nullopt;
        auto value = scanInteger(s);
        if (!value || *value > (i == 3 ? 999 : 60)) return std::nullopt;
        fields[i] = *value;
    }
    return static_cast<double>(fields[0] * 3600 + fields[1] * 60 + fields[2]) + static_cast<double>(fields[3]) / 1000;
}

}  // namespace

std::size_t lineBreakAt(const char* p, const char* end) {
    const auto c = byte(p, 0);
    if (c >= '\n' && c <= '\r') return 1;
    if (c == 0xC2 && end - p >= 2 && byte(p, 1) == 0x85) return 2;
    if (c == 0xE2 && end - p >= 3 && byte(p, 1) == 0x80 && (byte(p, 2) == 0xA8 || byte(p, 2) == 0xA9)) return 3;
    return 0;
}

std::size_t lineBreakBefore(const char* begin, const char* end) {
    const auto c = byte(end, -1);
    if (c >= '\n' && c <= '\r') return 1;
    if (c == 0x85 && end - begin >= 2 && byte(end, -2) == 0xC2) return 2;
    if ((c == 0xA8 || c == 0xA9) && end - begin >= 3 && byte(end, -2) == 0x80 && byte(end, -3) == 0xE2) return 3;
    return 0;
}

std::string_view trimLineBreaks(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (std::size_t n; begin < end && (n = lineBreakAt(begin, end)) != 0;) begin += n;
    for (std::size_t n; end > begin && (n = lineBreakBefore(begin, end)) != 0;) end -= n;
    return {begin, static_cast<std::size_t>(end - begin)};
}

std::string withoutCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
        const char* stop = cr ? cr : end;
        out.append(p, stop);
        p = cr ? cr + 1 : end;
    }
    return out;
}

std::string withoutTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* open = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!open) break;
        const char* q = open + 1;
        const char* close = nullptr;
        for (; q < end && lineBreakAt(q, end) == 0; ++q) {
            if (*q == '>' && q > open + 1) {
                close = q;
                break;
            }
        }
        if (close) {
            out.append(p, open);
            p = close + 1;
        } else {
            // No "<" before this line's end starts a tag either.
            out.append(p, q);
            p = q;
        }
    }
    out.append(p, end);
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
        if (value > limit / 10 || (value == limit / 10 && digit > limit % 10)) overflow = true;
        if (!overflow) value = value * 10 + digit;
    }
    if (overflow) return negative ? std::numeric_limits<std::int64_t>::min() : limit;
    return negative ? -value : value;
}

std::optional<SubtitleRecord::Timecode> scanTiming(std::string_view s) {
    auto start = scanTime(s);
    if (!start || !scanLiteral(s, "-->")) return std::nullopt;
    auto end = scanTime(s);
    if (!end) return std::nullopt;
    return SubtitleRecord::Timecode{*start, *end};
}

std::optional<SubtitleRecord::Timecode> standardTiming(const char* t) {
    const auto two = [t](int i) { return (t[i] - '0') * 10 + (t[i + 1] - '0'); };
    const auto time = [&](int at) -> std::optional<double> {
        const int h = two(at), m = two(at + 3), s = two(at + 6);
        if (h > 60 || m > 60 || s > 60) return std::nullopt;
        const int f = (t[at + 9] - '0') * 100 + two(at + 10);
        return static_cast<double>(h * 3600 + m * 60 + s) + static_cast<double>(f) / 1000;
    };
    const auto start = time(0), end = time(17);
    if (!start || !end) return std::nullopt;
    return SubtitleRecord::Timecode{*start, *end};
}

}  // namespace zuvo::srt
