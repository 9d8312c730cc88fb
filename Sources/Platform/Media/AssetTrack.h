#pragma once

#include "Platform/Media/Time.h"
#include "Core/ZuvoFoundation/Geometry/Size.h"

#include <string>

namespace zuvo::media {

enum class MediaType { video, audio, text };

/// One track of an asset, as far as the asset's loading learnt it.
struct AssetTrack {
    int trackId = 0;
    MediaType mediaType = MediaType::video;
    /// The picture size of a video track (0x0 for other tracks).
    Size naturalSize;
    TimeRange timeRange;
    /// The codec and format, for logs ("video/x-h264, 320x180").
    std::string codec;

    /// A one-line text for logs: "<AssetTrack 1 video video/x-h264 320x180 0.000-10.000>".
    std::string debugDescription() const;

    friend bool operator==(const AssetTrack&, const AssetTrack&) = default;
};

}  // namespace zuvo::media
