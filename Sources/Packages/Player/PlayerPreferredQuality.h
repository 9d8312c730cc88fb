#pragma once

#include "Core/ZuvoFoundation/Geometry/Size.h"

#include <cstdint>

namespace zuvo {

/// The quality a load should start with; the engine takes the nearest it offers.
struct PlayerPreferredQuality {
    /// Width and height in pixels.
    Size resolution;
    /// Bits per second.
    std::int64_t bandwidth = 0;

    friend bool operator==(const PlayerPreferredQuality&, const PlayerPreferredQuality&) = default;
};

}  // namespace zuvo
