#pragma once

#include "Platform/Media/Player.h"

namespace zuvo {

/// True when the player's item has played to its end, or the player stands at or past the
/// item's own duration (not a rounded one: a pause in the last fraction of a second is a pause).
bool hasReachedItemEnd(const media::Player& player);

}  // namespace zuvo
