/*
 * Trusts the player's own end flag first, then compares times; a missing item, a non-numeric
 * duration or a non-finite clock counts as not ended.
 */
#include "Packages/Tech/ZuvoTech/Playback/TechItemEnd.h"

#include <cmath>

namespace zuvo {

bool hasReachedItemEnd(const media::Player& player) {
    if (player.hasPlayedToEnd()) return true;
    const auto& item = player.currentItem();
    if (!item || !item->duration().isNumeric()) return false;
    double now = player.currentTime().seconds();
    return std::isfinite(now) && now >= item->duration().seconds();
}

}  // namespace zuvo
