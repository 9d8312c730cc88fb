#pragma once

#include "Platform/UI/Geometry.h"

#include <string>

namespace zuvo {

/// An image name with the width to draw it at.
struct ZuvoImageData {
    std::string name;
    ui::Length width = 0;

    friend bool operator==(const ZuvoImageData&, const ZuvoImageData&) = default;
};

}  // namespace zuvo
