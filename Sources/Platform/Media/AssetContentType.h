#pragma once

#include "Core/Url/Url.h"

namespace zuvo::media {

/// What the caller knows an asset's URL to hold. The backend chooses how to play the asset by
/// it, so a stream is played as HLS whatever its URL looks like.
enum class AssetContentType {
    /// Not said: taken for HLS when the last path component ends in "m3u8" or "m3u" (any case)
    /// or the URL is in a scheme other than http, https and file (a custom scheme answered by
    /// the resource loader); a file otherwise.
    unspecified,
    /// An HLS playlist, master or media.
    hls,
    /// A single media file (MP4 and the like).
    file,
};

/// `type` itself, or for `unspecified` the type that `url` suggests (never `unspecified`).
AssetContentType resolvedContentType(AssetContentType type, const Url& url);

}  // namespace zuvo::media
