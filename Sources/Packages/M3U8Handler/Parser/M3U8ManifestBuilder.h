#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Packages/M3U8Handler/Model/M3U8MasterPlaylist.h"
#include "Packages/M3U8Handler/Model/M3U8MediaPlaylist.h"
#include "Packages/M3U8Handler/Readers/M3U8BufferedReader.h"
#include "Platform/Net/SessionConfiguration.h"
#include "Core/Url/Url.h"

namespace zuvo {

/// Reads HLS playlists into the playlist model. Parsing is forgiving: a line that does not fit
/// leaves fields unset, and problems are collected in the playlists' `errors`; nothing fails.
/// Every operation is synchronous and calls its callbacks inside it, in file order.
class M3U8ManifestBuilder {
public:
    /// Called for each variant when it is appended to the master's `playlists`.
    using OnMediaPlaylist = std::function<void(const std::shared_ptr<M3U8MediaPlaylist>&)>;
    /// Called for each segment right after it is appended to the playlist's `segments`.
    using OnMediaSegment = std::function<void(const std::shared_ptr<M3U8MediaSegment>&)>;

    /// Free for the caller; no operation reads it.
    std::optional<net::SessionConfiguration> configuration;

    /// Parses a master playlist held in memory. The text is read in place, not copied.
    std::shared_ptr<M3U8MasterPlaylist> parseMasterPlaylistFromString(
        std::string_view string, const OnMediaPlaylist& onMediaPlaylist = {}) const;
    std::shared_ptr<M3U8MasterPlaylist> parseMasterPlaylistFromFile(
        const std::string& path, const OnMediaPlaylist& onMediaPlaylist = {}) const;
    /// Fetches and parses a master playlist; waits for the transfer.
    std::shared_ptr<M3U8MasterPlaylist> parseMasterPlaylistFromURL(
        const Url& url, const OnMediaPlaylist& onMediaPlaylist = {}) const;

    /// Fills `mediaPlaylist` (a new one when null) from a media playlist held in memory: fields
    /// are overwritten only by the tags met, segments and errors are appended.
    std::shared_ptr<M3U8MediaPlaylist> parseMediaPlaylistFromString(
        std::string_view string, std::shared_ptr<M3U8MediaPlaylist> mediaPlaylist,
        const OnMediaSegment& onMediaSegment = {}) const;
    std::shared_ptr<M3U8MediaPlaylist> parseMediaPlaylistFromFile(
        const std::string& path, std::shared_ptr<M3U8MediaPlaylist> mediaPlaylist,
        const OnMediaSegment& onMediaSegment = {}) const;
    std::shared_ptr<M3U8MediaPlaylist> parseMediaPlaylistFromURL(
        const Url& url, std::shared_ptr<M3U8MediaPlaylist> mediaPlaylist,
        const OnMediaSegment& onMediaSegment = {}) const;

    /// The whole presentation: the master at `url`, then each variant that has a path, fetched
    /// one after another into the variant objects of the master. A path that begins with "http"
    /// or "file" is read as a URL (the variant is skipped when it is none); any other path is
    /// joined to `url` as a relative reference (`Url::joiningReference`, so its query stays a
    /// query), or appended as a path component when it is no valid reference.
    std::shared_ptr<M3U8MasterPlaylist> parse(const Url& url, const OnMediaPlaylist& onMediaPlaylist = {},
                                              const OnMediaSegment& onMediaSegment = {}) const;

    /// Reads a master playlist from `reader` to its end, then closes it.
    std::shared_ptr<M3U8MasterPlaylist> parseMasterPlaylist(
        M3U8BufferedReader& reader, const OnMediaPlaylist& onMediaPlaylist = {}) const;
    /// Reads a media playlist from `reader` into `mediaPlaylist` to its end, then closes it.
    std::shared_ptr<M3U8MediaPlaylist> parseMediaPlaylist(
        M3U8BufferedReader& reader, std::shared_ptr<M3U8MediaPlaylist> mediaPlaylist,
        const OnMediaSegment& onMediaSegment = {}) const;

    /// Puts `baseUrl` in front of every line that follows a line holding "#EXTINF:" where lines
    /// end in CR LF, dropping empty lines; see the implementation for the exact splitting.
    std::optional<std::vector<std::uint8_t>> transformManifestWith(std::string_view baseUrl,
                                                                   std::string_view from) const;
};

}  // namespace zuvo
