#pragma once

namespace zuvo {

/// Construction settings of a player.
struct ZuvoPlayerSettings {
    /// Whether the player offers picture in picture.
    bool isPipAvailable;

    explicit ZuvoPlayerSettings(bool isPipAvailable) : isPipAvailable(isPipAvailable) {}
};

}  // namespace zuvo
