/*
 * Formats a track as one line of text for logs.
 */
#include "Platform/Media/AssetTrack.h"

#include <cstdio>

namespace zuvo::media {

std::string AssetTrack::debugDescription() const {
    const char* type = mediaType == MediaType::video ? "video" : mediaType == MediaType::audio ? "audio" : "text";
    char buffer[256];
    // Text beyond 255 characters is cut and still null-terminated, so a long codec costs the end
    // of the line.
    std::snprintf(buffer, sizeof buffer, "<AssetTrack %d %s %s %gx%g %.3f-%.3f>", trackId, type, codec.c_str(),
                  naturalSize.width, naturalSize.height, timeRange.start.seconds(), timeRange.end().seconds());
    return buffer;
}

}  // namespace zuvo::media
