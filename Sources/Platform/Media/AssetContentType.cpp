/*
 * Picks the way to play an asset when the caller named none. A last component of "LIVE.M3U8" over
 * https is lowercased and gives HLS; "clip.mp4" over https gives a file.
 */
#include "Platform/Media/AssetContentType.h"

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

#include <string>

namespace zuvo::media {

namespace {

bool isCustomScheme(const Url& url) {
    auto scheme = url.scheme();
    // A URL without a scheme does not count as custom.
    if (!scheme) return false;
    return *scheme != "http" && *scheme != "https" && *scheme != "file";
}

}  // namespace

AssetContentType resolvedContentType(AssetContentType type, const Url& url) {
    if (type != AssetContentType::unspecified) return type;
    auto last = asciiLowercased(url.lastPathComponent());
    bool playlist = last.ends_with("m3u8") || last.ends_with("m3u");
    return playlist || isCustomScheme(url) ? AssetContentType::hls : AssetContentType::file;
}

}  // namespace zuvo::media
