/*
 * Carries out seeks on a player it holds only weakly, so each call first checks that the player
 * still exists.
 */
#include "Packages/Tech/ZuvoHlsTech/Stategy/VodSeekStrategy.h"

#include <cmath>

namespace zuvo {

void VodSeekStrategy::seek(double to, std::function<void(bool)> completion) {
    auto player = player_.lock();
    if (!player) {
        if (completion) completion(false);
        return;
    }
    // With a timescale of 1000, a target of 12.2 becomes 13 seconds, or 13000 units.
    player->seek(media::Time::fromSeconds(std::ceil(to), 1000), [completion](bool finished) {
        if (completion) completion(finished);
    });
}

void VodSeekStrategy::end() {
    auto player = player_.lock();
    if (!player || !player->currentItem()) return;
    auto duration = player->currentItem()->duration();
    // An indefinite duration has no end to seek to.
    if (duration.isIndefinite()) return;
    player->seek(media::Time::fromSeconds(std::ceil(duration.seconds()), 1000));
}

}  // namespace zuvo
