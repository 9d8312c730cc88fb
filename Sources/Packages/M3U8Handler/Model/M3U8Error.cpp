/*
 * Turns a playlist parsing error, held as a variant, into readable text. line() finds the
 * offending playlist line, if the alternative carries one, and description() appends it to a fixed
 * prefix.
 */
#include "Packages/M3U8Handler/Model/M3U8Error.h"

#include "Core/ZuvoFoundation/Overloaded.h"

namespace zuvo {

// The pointer refers to text inside this error, so it must not outlive or be kept across a change
// of it. The explicit return types are required, since std::visit wants one type from all
// branches.
const std::string* M3U8Error::line() const {
    return std::visit(Overloaded{
                          [](const EmptyMasterplaylist&) -> const std::string* { return nullptr; },
                          [](const EmptyMediaplaylist&) -> const std::string* { return nullptr; },
                          [](const auto& c) -> const std::string* { return &c.line; },
                      },
                      cases_);
}

std::string M3U8Error::description() const {
    const char* prefix = std::visit(
        Overloaded{
            [](const StreamInfError&) { return "Failed to parse program-id and bandwidth on master playlist. Line = "; },
            [](const IFrameStreamError&) { return "Failed to parse EXT-X-I-FRAME-STREAM-INF on master playlist. Line = "; },
            [](const MediaError&) { return "Failed to parse EXT-X-MEDIA on master playlist. Line = "; },
            [](const VersionError&) { return "Failed to parse the version of media playlist. Line = "; },
            [](const TargetDurationError&) { return "Failed to parse the target duration of media playlist. Line = "; },
            [](const MediaSequenceError&) { return "Failed to parse the media sequence in media playlist. Line = "; },
            [](const SegmentInfoError&) { return "Failed to parse the segment duration and title. Line = "; },
            [](const ByterangeError&) { return "Failed to parse byte range. Line = "; },
            [](const DiscontinuityError&) { return "Failed to parse byte range. Line = "; },
            [](const EmptyMasterplaylist&) { return "Failed to parse playlists for master playlist"; },
            [](const EmptyMediaplaylist&) { return "Failed to parse media playlist"; },
        },
        cases_);
    // Prefixes of alternatives with a line end in "Line = ", so a MediaError holding "abc" ends in
    // "Line = abc"; the two empty-playlist errors return their prefix alone.
    const std::string* offending = line();
    return offending ? prefix + *offending : std::string(prefix);
}

}  // namespace zuvo
