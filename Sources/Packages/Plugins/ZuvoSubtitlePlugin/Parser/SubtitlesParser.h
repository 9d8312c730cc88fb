#pragma once

#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleRecord.h"

#include <string>
#include <vector>

namespace zuvo {

/// A parser of one subtitle format.
class SubtitlesParser {
public:
    virtual ~SubtitlesParser() = default;
    /// Whether the parser reads the format named by a track's type ("SRT").
    virtual bool canParse(const std::string& format) const = 0;
    /// The cues of a decoded text; never fails, an unusable text gives no cues.
    virtual std::vector<SubtitleRecord> parse(const std::string& rawString) const = 0;
};

}  // namespace zuvo
