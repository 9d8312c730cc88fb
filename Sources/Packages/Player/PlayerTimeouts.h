#pragma once

namespace zuvo {

/// Load time-outs in milliseconds, handed unchanged to the HLS engine.
struct PlayerTimeouts {
    double playlist;
    double track;

    PlayerTimeouts(double playlist, double track) : playlist(playlist), track(track) {}
    friend bool operator==(const PlayerTimeouts&, const PlayerTimeouts&) = default;
};

}  // namespace zuvo
