#pragma once

#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The pieces of SRT text the parser reads. Line terminators are LF, VT, FF, CR, NEL (C2 85),
// LS (E2 80 A8) and PS (E2 80 A9): the characters a line break is made of and that "." of a
// pattern does not match.
namespace zuvo::srt {

inline bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// The byte length of the line terminator starting at `p`, or 0.
inline std::size_t lineBreakAt(const char* p, const char* end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= '\n' && c <= '\r') return 1;
    if (c < 0xC2) return 0;
    const auto at = [p](int i) { return static_cast<unsigned char>(p[i]); };
    if (c == 0xC2 && end - p >= 2 && at(1) == 0x85) return 2;
    if (c == 0xE2 && end - p >= 3 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9)) return 3;
    return 0;
}

/// The byte length of the line terminator ending just before `end`, or 0.
inline std::size_t lineBreakBefore(const char* begin, const char* end) {
    const auto at = [end](int i) { return static_cast<unsigned char>(end[i]); };
    const auto c = at(-1);
    if (c >= '\n' && c <= '\r') return 1;
    if (c < 0x85) return 0;
    if (c == 0x85 && end - begin >= 2 && at(-2) == 0xC2) return 2;
    if ((c == 0xA8 || c == 0xA9) && end - begin >= 3 && at(-2) == 0x80 && at(-3) == 0xE2) return 3;
    return 0;
}
/// `text` without line terminators at either end.
std::string_view trimLineBreaks(std::string_view text);

/// Which of the characters that need work a cue text holds.
struct CueCharacters {
    bool carriageReturn = false;
    bool lessThan = false;
};

/// `text` without CR characters.
std::string withoutCarriageReturns(std::string_view text);
/// Appends `text` without its CR characters, telling which of them and of "<" it held.
/// `readable` bytes from the text's start may be read (where the text lies in a larger one),
/// which lets the copy read whole blocks to its end.
CueCharacters appendWithoutCarriageReturns(std::string& out, std::string_view text, std::size_t readable = 0);
struct CopiedCue {
    CueCharacters characters;
    std::size_t size = 0;
};
/// The same into `out`, which has room for 16 bytes more than `text`; the size copied.
CopiedCue copyWithoutCarriageReturns(char* out, std::string_view text, std::size_t readable);
/// Removes the tags of `size` bytes at `text` in place (see `withoutTags`); the new size.
std::size_t removeTags(char* text, std::size_t size);
/// `text` without the matches of "<.+?>": "<", at least one character that ends no line, up
/// to the nearest ">".
std::string withoutTags(std::string_view text);

/// The integer at the start of `s` (blanks and line feeds before it skipped, a sign allowed),
/// clamped to the 64-bit range when it overflows; `s` is left after it.
std::optional<std::int64_t> scanInteger(std::string_view& s);
/// "time --> time" with blanks between, a time being "H:M:S,F" (H, M and S at most 60).
std::optional<SubtitleRecord::Timecode> scanTiming(std::string_view s);
/// A match of the standard timing pattern (29 bytes), read at its fixed positions.
std::optional<SubtitleRecord::Timecode> standardTiming(const char* timing);

}  // namespace zuvo::srt
