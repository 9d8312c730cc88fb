#pragma once

#include "Packages/Tech/ZuvoTech/HlsQualityWish.h"

namespace zuvo {

/// The quality a load should start with (a resolution and a bandwidth); the engine takes the
/// nearest it offers. The engine's wish itself.
using PlayerPreferredQuality = HlsQualityWish;

}  // namespace zuvo
