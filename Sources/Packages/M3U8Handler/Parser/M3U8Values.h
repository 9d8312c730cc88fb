#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "Core/ZuvoFoundation/Geometry/Size.h"
#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"
#include "Packages/M3U8Handler/Parser/M3U8Text.h"

// How the playlist grammar turns tag texts into values.
namespace zuvo::m3u8values {

inline std::optional<std::int64_t> integer(std::string_view text) { return m3u8text::parseInteger(text); }
inline std::optional<float> float32(std::string_view text) { return m3u8text::parseFloat(text); }

/// A RESOLUTION text: split at every lower-case "x" (empty pieces dropped); the width is the
/// first piece, the height the last, each 0 when it is no number.
Size size(std::string_view text);

/// The rendition flags: absent gives none; "true", "t", "yes", "y" give true and "false", "f",
/// "no", "n", "" false (in any case); other texts count as integers, non-zero being true.
std::optional<bool> boolean(std::optional<std::string_view> text);

// The value patterns of the numeric tags. Each stands for a case-insensitive regular expression
// replaced over the whole line by a template, whose greedy groups they reproduce: the result is
// the captured group when the line matches and the line itself when it does not. A line
// terminator inside the line would stay in the replaced text, where no conversion accepts it;
// such lines give none. A caller whose lines cannot hold a terminator (those of the in-memory
// source) passes `mayHoldTerminators` false to skip that check.

/// "$2" of "(.*):(\d+)(.*)": the digits after the last ":" that a digit follows.
std::optional<std::string_view> digitsAfterLastColon(std::string_view line, bool mayHoldTerminators = true);

/// "$2" and "$3" of "(.*):(\d.*)@(.*)": the text from the last ":" followed by a digit (and
/// by a later "@") to the last "@", and the text after that "@".
std::optional<std::pair<std::string_view, std::string_view>> rangeWithOffset(std::string_view line,
                                                                          bool mayHoldTerminators = true);

/// "$2" of "(.*):(\d.*)": the text after the last ":" that a digit follows.
std::optional<std::string_view> textAfterLastColon(std::string_view line, bool mayHoldTerminators = true);

inline auto lookupIn(const M3U8Attributes& params) {
    return [&params](std::string_view name) -> std::optional<std::string_view> {
        const auto it = params.find(name);
        if (it == params.end()) return std::nullopt;
        return std::string_view(it->second);
    };
}

inline auto lookupIn(const M3U8AttributeList& params) {
    return [&params](std::string_view name) { return params.value(name); };
}

}  // namespace zuvo::m3u8values
