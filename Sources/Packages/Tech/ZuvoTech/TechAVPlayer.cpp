/*
 * Chases the newest seek target: seek stores the time and handler, seekToChaseTime issues the
 * platform seek, and didLandChase either finishes through completeChase or goes round again.
 */
#include "Packages/Tech/ZuvoTech/TechAVPlayer.h"

#include <utility>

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
    // Read before the assignment below, because chaseTime doubles as the in-flight flag.
    bool inFlight = chaseTime.has_value();
    chaseTime = to;
    auto replaced = std::exchange(chaseCompletion_, std::move(completionHandler));
    if (replaced) replaced(false);
    if (!inFlight) seekToChaseTime();
}

void TechAVPlayer::seekToChaseTime() {
    if (status().value() == media::PlayerStatus::failed || !chaseTime) return completeChase(false);
    media::Time target = *chaseTime;
    std::weak_ptr<TechAVPlayer> weak = std::static_pointer_cast<TechAVPlayer>(shared_from_this());
    media::Player::seek(target, media::Time::zero(), media::Time::zero(), [weak, target](bool) {
        if (auto self = weak.lock()) self->didLandChase(target);
    });
}

void TechAVPlayer::didLandChase(media::Time target) {
    if (!chaseTime) return completeChase(false);
    // Seek to 10, then to 20 before it lands: the landing for 10 finds 20 and seeks again, and the
    // landing for 20 completes with true.
    if (*chaseTime == target) return completeChase(true);
    seekToChaseTime();
}

void TechAVPlayer::completeChase(bool finished) {
    // Cleared before the handler runs, so a seek made inside it starts a new chase instead of
    // waiting on a landing that has already passed.
    chaseTime.reset();
    auto completion = std::exchange(chaseCompletion_, nullptr);
    if (completion) completion(finished);
}

}  // namespace zuvo
