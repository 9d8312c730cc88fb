#pragma once

#include "Core/ZuvoFoundation/Geometry/Size.h"

#include <cstdint>

namespace zuvo {

/// The quality an HLS load should start with, as near as the stream offers it. A value of the
/// engine contract, so that the player's load hands it to the engine as it is.
struct HlsQualityWish {
    /// Width and height in pixels.
    Size resolution;
    /// Bits per second; 0 means no wish.
    std::int64_t bandwidth = 0;

    friend bool operator==(const HlsQualityWish&, const HlsQualityWish&) = default;
};

}  // namespace zuvo
