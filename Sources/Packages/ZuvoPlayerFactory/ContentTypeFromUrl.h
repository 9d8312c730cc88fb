#pragma once

#include "Packages/Player/ContentType.h"
#include "Core/Url/Url.h"

#include <optional>

namespace zuvo {

/// The concrete type of `auto` content, by the URL's path, ignoring case: an "m3u8" extension or
/// last component ending in "m3u8" is HLS with stall reduction; likewise "mp4" is MP4 without
/// looping; anything else has none.
std::optional<ContentType> contentType(const Url& fromUrl);

}  // namespace zuvo
