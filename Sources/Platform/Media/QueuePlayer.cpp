/*
 * Keeps the waiting items in a list beside the current item, which the base player holds.
 * Inserting, removing and reaching an item's end all lead to setCurrentItem when the current item
 * has to change. While a looper is set, the backend's restarts are passed on to it.
 */
#include "Platform/Media/QueuePlayer.h"

#include "Platform/Media/PlayerLooper.h"

#include <algorithm>

namespace zuvo::media {

QueuePlayer::QueuePlayer() { setActionAtItemEnd(ActionAtItemEnd::advance); }

std::shared_ptr<QueuePlayer> QueuePlayer::create() { return std::shared_ptr<QueuePlayer>(new QueuePlayer()); }

std::shared_ptr<QueuePlayer> QueuePlayer::create(std::vector<std::shared_ptr<PlayerItem>> items) {
    auto player = create();
    for (auto& item : items) player->insert(std::move(item));
    return player;
}

std::vector<std::shared_ptr<PlayerItem>> QueuePlayer::items() const {
    std::vector<std::shared_ptr<PlayerItem>> all;
    if (currentItem()) all.push_back(currentItem());
    all.insert(all.end(), upcoming_.begin(), upcoming_.end());
    return all;
}

void QueuePlayer::insert(std::shared_ptr<PlayerItem> item, const std::shared_ptr<PlayerItem>& after) {
    if (!item) return;
    // With nothing current the item skips the list and `after` is ignored, so the first non-null
    // item given to create becomes current.
    if (!currentItem()) {
        setCurrentItem(std::move(item));
        return;
    }
    // With A current and B, C waiting, X after A gives X, B, C; after B it gives B, X, C; a null
    // or unknown `after` gives B, C, X.
    auto position = upcoming_.end();
    if (after && after != currentItem()) {
        auto it = std::find(upcoming_.begin(), upcoming_.end(), after);
        if (it != upcoming_.end()) position = it + 1;
    } else if (after == currentItem()) {
        position = upcoming_.begin();
    }
    upcoming_.insert(position, std::move(item));
}

void QueuePlayer::remove(const std::shared_ptr<PlayerItem>& item) {
    if (item && item == currentItem()) {
        advanceToNextItem();
        return;
    }
    // Drops every waiting entry of this item, duplicates included.
    std::erase(upcoming_, item);
}

void QueuePlayer::removeAllItems() {
    upcoming_.clear();
    setCurrentItem(nullptr);
}

void QueuePlayer::advanceToNextItem() {
    std::shared_ptr<PlayerItem> next;
    if (!upcoming_.empty()) {
        next = upcoming_.front();
        upcoming_.erase(upcoming_.begin());
    }
    // With an empty list `next` is still null, which leaves the player without a current item.
    setCurrentItem(std::move(next));
}

void QueuePlayer::replaceCurrentItem(std::shared_ptr<PlayerItem> item) { setCurrentItem(std::move(item)); }

void QueuePlayer::itemDidPlayToEnd() {
    if (actionAtItemEnd() == ActionAtItemEnd::advance) {
        advanceToNextItem();
        return;
    }
    Player::itemDidPlayToEnd();
}

void QueuePlayer::itemDidLoop() {
    if (auto looper = looper_.lock()) looper->playerDidLoop();
}

void QueuePlayer::setLooper(std::weak_ptr<PlayerLooper> looper, bool looping) {
    looper_ = std::move(looper);
    backend().setLooping(looping);
}

}  // namespace zuvo::media
