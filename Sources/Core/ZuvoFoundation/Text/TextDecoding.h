#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Decoding of outside bytes into UTF-8 text: the one validator of the kit, used wherever bytes
// from a file, the network or the system become text.
namespace zuvo {

/// Length of the well-formed UTF-8 sequence (one to four bytes) that starts at `i`, with its
/// code point in `codePoint`; 0 when the bytes there are ill-formed: a stray continuation byte,
/// a truncated sequence, an overlong form, a surrogate (U+D800 to U+DFFF) or a value above
/// U+10FFFF. `i` must be below `bytes.size()`.
std::size_t decodeUtf8Scalar(std::string_view bytes, std::size_t i, char32_t& codePoint);

/// True when all of `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

/// Appends `bytes` to `out` as UTF-8 text, each maximal ill-formed subsequence (a lead byte and
/// the continuation bytes that still fit it, or a byte that starts nothing) replaced by one
/// U+FFFD, as Unicode recommends; decoding goes on after it.
void appendDecodingUtf8(std::string_view bytes, std::string& out);
std::string decodingUtf8(std::string_view bytes);

/// The Windows-1252 text of `bytes` as UTF-8: 0x80 to 0x9F are the code page's letters and
/// signs (0x80 the euro sign, 0x92 the right single quotation mark, ...), every other byte is the
/// code point of the same value. Absent when a byte the code page leaves unassigned (0x81, 0x8D,
/// 0x8F, 0x90, 0x9D) occurs, so that a caller trying encodings in turn can tell it failed.
std::optional<std::string> decodingWindows1252(std::string_view bytes);

/// Appends the UTF-8 form of `codePoint` (at most U+10FFFF) to `out`.
void appendUtf8(char32_t codePoint, std::string& out);

}  // namespace zuvo
