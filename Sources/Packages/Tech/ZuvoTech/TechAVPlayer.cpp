/*
 * Steers seeks through `chaseTime`, the target shared by `seek` and the callback of the platform
 * seek. With no chase under way, a seek records its target and starts the platform; during one it
 * only clears the target and answers its caller. The callback then compares the target it was
 * started with to the one held now.
 */
#include "Packages/Tech/ZuvoTech/TechAVPlayer.h"

namespace zuvo {

std::shared_ptr<TechAVPlayer> TechAVPlayer::create() { return std::shared_ptr<TechAVPlayer>(new TechAVPlayer()); }

std::shared_ptr<TechAVPlayer> TechAVPlayer::create(const Url& url) { return create(media::PlayerItem::create(url)); }

std::shared_ptr<TechAVPlayer> TechAVPlayer::create(std::shared_ptr<media::PlayerItem> item) {
    auto player = create();
    player->replaceCurrentItem(std::move(item));
    return player;
}

void TechAVPlayer::seek(media::Time to) { seek(to, [](bool) {}); }

void TechAVPlayer::seek(media::Time to, std::function<void(bool)> completionHandler) {
    if (!chaseTime) {
        chaseTime = to;
        seekToChaseTime(std::move(completionHandler));
        return;
    }
    // Read before the reset empties it. With 10 s in flight, a second seek to 10 s answers true
    // and one to 20 s answers false.
    bool same = *chaseTime == to;
    chaseTime.reset();
    if (completionHandler) completionHandler(same);
}

void TechAVPlayer::seekToChaseTime(std::function<void(bool)> completion) {
    if (status().value() == media::PlayerStatus::failed || !chaseTime) {
        chaseTime.reset();
        if (completion) completion(false);
        return;
    }
    media::Time target = *chaseTime;
    // Held weakly, so when the player is gone before the seek lands, `completion` is not called.
    std::weak_ptr<TechAVPlayer> weak = std::static_pointer_cast<TechAVPlayer>(shared_from_this());
    media::Player::seek(target, media::Time::zero(), media::Time::zero(), [weak, target, completion](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (!self->chaseTime) {
            if (completion) completion(false);
        } else if (*self->chaseTime == target) {
            self->chaseTime.reset();
            if (completion) completion(true);
        } else {
            self->seekToChaseTime(completion);
        }
    });
}

}  // namespace zuvo
