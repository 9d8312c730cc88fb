#pragma once

#include "Packages/Tech/ZuvoTech/TechTimeouts.h"

namespace zuvo {

/// Load time-outs in milliseconds (`playlist`, `track`), handed unchanged to the HLS engine:
/// the engine's time-outs themselves.
using PlayerTimeouts = TechTimeouts;

}  // namespace zuvo
