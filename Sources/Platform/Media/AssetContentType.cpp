#include "Platform/Media/AssetContentType.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zuvo::media {

namespace {

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool isCustomScheme(const Url& url) {
    auto scheme = url.scheme();
    if (!scheme) return false;
    return *scheme != "http" && *scheme != "https" && *scheme != "file";
}

}  // namespace

AssetContentType resolvedContentType(AssetContentType type, const Url& url) {
    if (type != AssetContentType::unspecified) return type;
    auto last = url.lastPathComponent();
    bool playlist = endsWithIgnoringCase(last, "m3u8") || endsWithIgnoringCase(last, "m3u");
    return playlist || isCustomScheme(url) ? AssetContentType::hls : AssetContentType::file;
}

}  // namespace zuvo::media
