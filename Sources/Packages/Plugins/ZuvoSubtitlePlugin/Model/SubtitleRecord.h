#pragma once

#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleText.h"

namespace zuvo {

/// One cue of a subtitle track: its text (line breaks kept) and when it is on screen, in
/// seconds from the start of the content.
struct SubtitleRecord {
    struct Timecode {
        double start = 0;
        double end = 0;

        friend bool operator==(const Timecode&, const Timecode&) = default;
    };

    SubtitleText text;
    Timecode timecode;

    friend bool operator==(const SubtitleRecord&, const SubtitleRecord&) = default;
};

}  // namespace zuvo
