#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Packages/M3U8Handler/Model/M3U8String.h"

namespace zuvo {

class M3U8MediaPlaylist;

/// One segment of a media playlist. The builder fills it from the tags before its URI line.
class M3U8MediaSegment {
public:
    // Provided (not defaulted) so that making one initializes the fields only, instead of
    // zeroing the whole object first: the parser makes one per segment.
    M3U8MediaSegment() noexcept {}

    /// The playlist that holds the segment; set when the segment's URI line is read.
    std::weak_ptr<M3U8MediaPlaylist> mediaPlaylist;
    std::optional<float> duration;
    /// The running media sequence number.
    std::int64_t sequence = 0;
    std::optional<std::int64_t> subrangeLength;
    std::optional<std::int64_t> subrangeStart;
    std::optional<M3U8String> title;
    bool discontinuity = false;
    std::optional<M3U8String> path;

    std::shared_ptr<M3U8MediaPlaylist> getMediaPlaylist() const { return mediaPlaylist.lock(); }
};

}  // namespace zuvo
