/*
 * Switches looping on in a queue player and off again when disabled or destroyed. The player gets
 * a weak link to the looper and reports each restart through it, which raises the loop count.
 */
#include "Platform/Media/PlayerLooper.h"

namespace zuvo::media {

PlayerLooper::PlayerLooper(std::weak_ptr<QueuePlayer> player, std::shared_ptr<PlayerItem> templateItem)
    : player_(std::move(player)), templateItem_(std::move(templateItem)) {}

std::shared_ptr<PlayerLooper> PlayerLooper::create(const std::shared_ptr<QueuePlayer>& player,
                                                   std::shared_ptr<PlayerItem> templateItem) {
    auto looper = std::make_shared<PlayerLooper>(player, templateItem);
    if (!player || !templateItem) {
        // With the flag cleared, the destructor's disableLooping returns early and leaves another
        // looper on that player untouched.
        looper->looping_ = false;
        return looper;
    }
    if (player->currentItem() != templateItem) player->replaceCurrentItem(templateItem);
    player->setLooper(looper, true);
    return looper;
}

PlayerLooper::~PlayerLooper() { disableLooping(); }

void PlayerLooper::disableLooping() {
    if (!looping_) return;
    looping_ = false;
    if (auto player = player_.lock()) player->setLooper({}, false);
}

}  // namespace zuvo::media
