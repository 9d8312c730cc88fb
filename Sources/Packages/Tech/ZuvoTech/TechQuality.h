#pragma once

#include "Core/ZuvoFoundation/Geometry/Size.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zuvo {

/// One playable quality of an engine: its identity, picture size and bit rate.
class TechQuality {
public:
    virtual ~TechQuality() = default;

    virtual std::string id() const = 0;
    virtual Size resolution() const = 0;
    /// Bits per second.
    virtual std::int64_t bandwidth() const = 0;
};

using TechQualityPtr = std::shared_ptr<const TechQuality>;

}  // namespace zuvo
