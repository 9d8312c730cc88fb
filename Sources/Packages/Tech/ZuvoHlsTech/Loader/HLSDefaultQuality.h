#pragma once

#include <cstdint>
#include <string_view>

#include "Core/ZuvoFoundation/Geometry/Size.h"

namespace zuvo {

/// Quality classes that name a variant in the content loader's log lines.
class HLSDefaultQuality {
public:
    enum Value : std::uint8_t { unknown, ultraHD4k, ultraHD1440, fullHD, HD, SD, SDlow, LD, LDlow };

    constexpr HLSDefaultQuality(Value value) : value_(value) {}

    /// The class of a picture size, by its area.
    static HLSDefaultQuality quality(Size size);
    /// The class of a bandwidth in bits per second.
    static HLSDefaultQuality quality(std::int64_t bandwidth);

    std::string_view name() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

}  // namespace zuvo
