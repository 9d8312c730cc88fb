#pragma once

#include "Packages/Tech/ZuvoTech/TechPipController.h"

namespace zuvo {

/// Player-side picture-in-picture control, as the player publishes it: the engine's contract
/// itself (`isPossible`, `isActive`, `isSuspended`, `start`, `stop`).
using PlayerPictureInPictureController = TechPipController;

}  // namespace zuvo
