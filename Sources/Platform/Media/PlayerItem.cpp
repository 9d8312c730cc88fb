/*
 * Passes what a backend reports through the Platform handle into the item's subjects, whose
 * subscribers then see the change. Duration and player are plain fields that send nothing, so a
 * reader has to ask for them. Seeks belong to the player, and the item only forwards their
 * cancellation.
 */
#include "Platform/Media/PlayerItem.h"

#include "Platform/Media/MainThreadCheck.h"
#include "Platform/Media/Player.h"

namespace zuvo::media {

PlayerItem::PlayerItem(std::shared_ptr<Asset> asset) : asset_(std::move(asset)) {}

std::shared_ptr<PlayerItem> PlayerItem::create(std::shared_ptr<Asset> asset) {
    return std::make_shared<PlayerItem>(std::move(asset));
}

std::shared_ptr<PlayerItem> PlayerItem::create(const Url& url, AssetContentType contentType) {
    return create(Asset::create(url, contentType));
}

void PlayerItem::cancelPendingSeeks() {
    // An item that has been replaced must not end the seeks of its successor, so the player is
    // asked only while this is still its current item.
    if (auto p = player_.lock(); p && p->currentItem().get() == this) p->cancelPendingSeeks();
}

void PlayerItem::Platform::setStatus(PlayerItemStatus status, ErrorPtr error) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    if (error) item_._error.send(error);
    item_._status.send(status);
}

void PlayerItem::Platform::setDuration(Time duration) { item_.duration_ = duration; }

void PlayerItem::Platform::setLoadedTimeRanges(std::vector<TimeRange> ranges) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    item_._loadedTimeRanges.send(std::move(ranges));
}

void PlayerItem::Platform::setPlaybackLikelyToKeepUp(bool likely) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    item_._isPlaybackLikelyToKeepUp.send(likely);
}

void PlayerItem::Platform::reportFailedRequest(const std::string& uri, int status) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    item_.failedRequests_->send({uri, status});
}

void PlayerItem::Platform::setPlayer(std::weak_ptr<Player> player) { item_.player_ = std::move(player); }

}  // namespace zuvo::media
