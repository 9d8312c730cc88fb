#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Packages/M3U8Handler/Model/M3U8Error.h"
#include "Packages/M3U8Handler/Model/M3U8MediaIFrame.h"
#include "Packages/M3U8Handler/Model/M3U8MediaPlaylist.h"
#include "Packages/M3U8Handler/Model/M3U8MediaType.h"

namespace zuvo {

/// A master playlist: its variant streams, I-frame streams and alternative renditions.
class M3U8MasterPlaylist {
public:
    /// Never set by the builder; free for the caller.
    std::optional<std::string> path;
    /// EXT-X-MEDIA renditions in file order.
    std::vector<M3U8MediaType> mediaTypes;
    /// EXT-X-I-FRAME-STREAM-INF streams in file order.
    std::vector<std::shared_ptr<M3U8MediaIFrame>> iframes;
    /// Variant streams in the order of their URI lines.
    std::vector<std::shared_ptr<M3U8MediaPlaylist>> playlists;
    std::vector<M3U8Error> errors;

    bool isEmpty() const { return playlists.empty(); }

    void addPlaylist(std::shared_ptr<M3U8MediaPlaylist> playlist) { playlists.push_back(std::move(playlist)); }
    void addIFrame(std::shared_ptr<M3U8MediaIFrame> iframe) { iframes.push_back(std::move(iframe)); }
    void addMediaType(M3U8MediaType mediaType) { mediaTypes.push_back(std::move(mediaType)); }

    /// The variant at `index`, or null outside 0 to count - 1.
    std::shared_ptr<M3U8MediaPlaylist> getPlaylist(std::int64_t index) const {
        if (index < 0 || index >= getPlaylistCount()) return nullptr;
        return playlists[static_cast<std::size_t>(index)];
    }
    std::int64_t getPlaylistCount() const { return static_cast<std::int64_t>(playlists.size()); }
};

}  // namespace zuvo
