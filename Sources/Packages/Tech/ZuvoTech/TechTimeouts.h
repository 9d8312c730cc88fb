#pragma once

namespace zuvo {

/// The HLS engine's time-outs, in milliseconds: `playlist` for the master playlist download,
/// `track` for preparing one quality. There are no defaults: both are given.
struct TechTimeouts {
    double playlist;
    double track;

    TechTimeouts(double playlist, double track) : playlist(playlist), track(track) {}
    friend bool operator==(const TechTimeouts&, const TechTimeouts&) = default;
};

}  // namespace zuvo
