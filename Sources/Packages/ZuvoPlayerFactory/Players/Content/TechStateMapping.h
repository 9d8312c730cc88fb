#pragma once

#include "Packages/Player/PlayerState.h"
#include "Packages/Tech/ZuvoTech/TechState.h"
#include "Packages/ZuvoPlayerFactory/Players/Content/ContentPlayerAutoplay.h"

#include <optional>

namespace zuvo {

/// The player state of an engine state. `ready` starts at the autoplay position, or 0 when
/// there is none, when it lies past a known duration, or when the duration is unknown;
/// `paused` is by the UI exactly when the content player paused for an interruption or the
/// application leaving; the loop-duration error becomes `loop`, any other error `other`.
PlayerState playerState(const TechState& state, const std::optional<ContentPlayerAutoplay>& autoplay,
                        bool pausedByObserver);

}  // namespace zuvo
