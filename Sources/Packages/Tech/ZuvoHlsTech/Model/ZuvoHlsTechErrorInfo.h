#pragma once

#include <string>

namespace zuvo {

/// Where an HLS engine error happened and of what kind, for its log lines (which carry these
/// texts in upper case).
struct ZuvoHlsTechErrorInfo {
    enum class Component { player, avplayer, avplayerItem, playlist, track, chunk };
    enum class Kind { http, parsing, timeout, prepare, exception };

    /// "player", "avplayer", "avplayerItem", "playlist", "track", "chunk".
    static std::string text(Component component);
    /// "http", "parsing", "timeout", "prepare", "exception".
    static std::string text(Kind kind);
    /// The text in upper case, as log arguments carry it ("AVPLAYERITEM", "TIMEOUT").
    static std::string argument(Component component);
    static std::string argument(Kind kind);
};

}  // namespace zuvo
