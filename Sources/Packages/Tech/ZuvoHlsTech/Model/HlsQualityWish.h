#pragma once

#include "Core/ZuvoFoundation/Geometry/Size.h"

#include <cstdint>

namespace zuvo {

/// The quality a load should start with, as near as the stream offers it.
struct HlsQualityWish {
    Size resolution;
    /// Bits per second; 0 means no wish.
    std::int64_t bandwidth = 0;

    friend bool operator==(const HlsQualityWish&, const HlsQualityWish&) = default;
};

}  // namespace zuvo
