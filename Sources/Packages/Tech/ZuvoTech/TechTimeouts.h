#pragma once

namespace zuvo {

/// The HLS engine's time-outs, in milliseconds: `playlist` for the master playlist download,
/// `track` for preparing one quality.
struct TechTimeouts {
    double playlist;
    double track;

    friend bool operator==(const TechTimeouts&, const TechTimeouts&) = default;
};

}  // namespace zuvo
