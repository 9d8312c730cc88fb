#pragma once

#include <cstdint>

namespace zuvo {

/// The device classes the interface sizes are given for.
enum class DeviceType : std::uint8_t {
    ipadS,     ///< small tablets
    ipadM,     ///< medium tablets
    ipadL,     ///< large tablets
    iphone,
    iphoneSE,  ///< the compact phone line
    ipod,
    appleTV,
    unknown,
};

}  // namespace zuvo
