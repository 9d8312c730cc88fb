/*
 * Compares the lowercased extension and the ending of the last path component, so a component that
 * is just "m3u8", without a dot, still counts as HLS.
 */
#include "Packages/ZuvoPlayerFactory/ContentTypeFromUrl.h"

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo {

namespace {

bool names(const Url& url, std::string_view form) {
    auto last = asciiLowercased(url.lastPathComponent());
    return asciiLowercased(url.pathExtension()) == form || last.ends_with(form);
}

}  // namespace

std::optional<ContentType> contentType(const Url& fromUrl) {
    if (names(fromUrl, "m3u8")) return ContentType::hls(fromUrl, true);
    if (names(fromUrl, "mp4")) return ContentType::mp4(fromUrl, false);
    return std::nullopt;
}

}  // namespace zuvo
