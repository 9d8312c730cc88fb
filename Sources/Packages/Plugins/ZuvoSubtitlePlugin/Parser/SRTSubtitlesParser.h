#pragma once

#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SubtitlesParser.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/TimecodeRegex.h"

#include <optional>

namespace zuvo {

/// The SubRip (SRT) parser.
///
/// A block starts at a run of digits, optional blanks or tabs, one line feed and a timing
/// line "HH:MM:SS,mmm --> HH:MM:SS,mmm" (two digits in each of the first three fields), found
/// anywhere in the text once CR characters are removed; it runs to the next block start. A
/// block gives a cue when `timecodeRegex` finds its timing, the text after the timing is not
/// empty, the block begins with a number and the times read (hours, minutes and seconds at
/// most 60). Tags ("<" up to the nearest ">" on the same line) are removed from the text. The
/// cues come sorted by their numbers, equal numbers in file order.
struct SRTSubtitlesParser final : SubtitlesParser {
    explicit SRTSubtitlesParser(std::optional<TimecodeRegex> timecodeRegex) : timecodeRegex(std::move(timecodeRegex)) {}
    /// The parser with `timecodeRegex` compiled from `TimecodeRegex::standardPattern`.
    static SRTSubtitlesParser withStandardTimecode();

    /// True for "srt" in any case.
    bool canParse(const std::string& format) const override;
    std::vector<SubtitleRecord> parse(const std::string& rawString) const override;

    std::optional<TimecodeRegex> timecodeRegex;
};

}  // namespace zuvo
