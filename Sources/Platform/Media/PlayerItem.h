#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/ZuvoFoundation/Combine/PassthroughSubject.h"
#include "Core/ZuvoFoundation/Combine/Value.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Core/ZuvoFoundation/Error.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/PlaybackStatus.h"
#include "Platform/Media/Time.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::media {

class Player;

/// One asset prepared for playback by a player. Its observable properties deliver their
/// current value on subscription, then every change; they change on the main queue (the
/// backends hand their results over to it). Created, used and released on the main queue.
class PlayerItem : public std::enable_shared_from_this<PlayerItem> {
public:
    /// A request of the item's media that the server answered with an error (4xx or 5xx).
    struct FailedRequest {
        std::string uri;
        int status = 0;
    };

    /// An item that plays `asset`; it becomes ready once a player has it as current item.
    static std::shared_ptr<PlayerItem> create(std::shared_ptr<Asset> asset);
    /// An item over a new asset for `url` (see `Asset::create`).
    static std::shared_ptr<PlayerItem> create(const Url& url, AssetContentType contentType = AssetContentType::unspecified);

    const std::shared_ptr<Asset>& asset() const { return asset_; }

    Value<PlayerItemStatus> status() const { return _status.wrappedValue(); }
    /// Null while there is no error.
    Value<ErrorPtr> error() const { return _error.wrappedValue(); }
    /// The buffered stretches, in playback order.
    Value<std::vector<TimeRange>> loadedTimeRanges() const { return _loadedTimeRanges.wrappedValue(); }
    Value<bool> isPlaybackLikelyToKeepUp() const { return _isPlaybackLikelyToKeepUp.wrappedValue(); }
    /// Each URI whose request failed, once, as the backend sees it; nothing is stored (only
    /// what comes after the subscription arrives). Backends that make no HTTP requests of
    /// their own never send.
    AnyPublisher<FailedRequest> failedRequests() const { return failedRequests_->eraseToAnyPublisher(); }
    /// Invalid until the item is ready; indefinite for live content.
    Time duration() const { return duration_; }

    /// Ends the seeks in flight on this item: their handlers receive false.
    void cancelPendingSeeks();

    double preferredForwardBufferDuration() const { return preferredForwardBufferDuration_; }
    void setPreferredForwardBufferDuration(double seconds) { preferredForwardBufferDuration_ = seconds; }
    bool canUseNetworkResourcesForLiveStreamingWhilePaused() const { return canUseNetworkWhilePaused_; }
    void setCanUseNetworkResourcesForLiveStreamingWhilePaused(bool value) { canUseNetworkWhilePaused_ = value; }
    /// How long a player waiting for this item's data lets the download it depends on go without
    /// useful progress before the item fails; absent: the backend's own bound.
    std::optional<double> downloadStallTimeout() const { return downloadStallTimeout_; }
    void setDownloadStallTimeout(double seconds) { downloadStallTimeout_ = seconds; }

    /// The player that has this item as its current item, if any.
    std::shared_ptr<Player> player() const { return player_.lock(); }

    /// The backend's side of the item: what a player backend reports, on the main queue.
    class Platform {
    public:
        /// The error is set before the status, so a status observer sees it.
        void setStatus(PlayerItemStatus status, ErrorPtr error = nullptr);
        void setDuration(Time duration);
        void setLoadedTimeRanges(std::vector<TimeRange> ranges);
        void setPlaybackLikelyToKeepUp(bool likely);
        void setPlayer(std::weak_ptr<Player> player);
        void reportFailedRequest(const std::string& uri, int status);

    private:
        friend class PlayerItem;
        explicit Platform(PlayerItem& item) : item_(item) {}
        PlayerItem& item_;
    };
    Platform platform() { return Platform(*this); }

    explicit PlayerItem(std::shared_ptr<Asset> asset);

private:
    std::shared_ptr<Asset> asset_;
    ValueSubject<PlayerItemStatus> _status{PlayerItemStatus::unknown};
    ValueSubject<ErrorPtr> _error{nullptr};
    ValueSubject<std::vector<TimeRange>> _loadedTimeRanges{{}};
    ValueSubject<bool> _isPlaybackLikelyToKeepUp{false};
    std::shared_ptr<PassthroughSubject<FailedRequest>> failedRequests_ = PassthroughSubject<FailedRequest>::create();
    Time duration_ = Time::invalid();
    double preferredForwardBufferDuration_ = 0;
    std::optional<double> downloadStallTimeout_;
    bool canUseNetworkWhilePaused_ = false;
    std::weak_ptr<Player> player_;
};

}  // namespace zuvo::media
