#pragma once

namespace zuvo {

/// A width and a height, as a playlist's RESOLUTION attribute gives them.
struct M3U8Size {
    double width = 0;
    double height = 0;

    /// True for 0 x 0, the value that stands for "no size".
    bool isZero() const { return width == 0 && height == 0; }

    friend bool operator==(const M3U8Size&, const M3U8Size&) = default;
};

}  // namespace zuvo
