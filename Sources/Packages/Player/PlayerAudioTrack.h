#pragma once

#include "Packages/Tech/ZuvoTech/TechAudioTrack.h"

namespace zuvo {

/// One audio rendition of the content, as the listener chooses it: the engine's record as it is.
using PlayerAudioTrack = TechAudioTrack;

}  // namespace zuvo
