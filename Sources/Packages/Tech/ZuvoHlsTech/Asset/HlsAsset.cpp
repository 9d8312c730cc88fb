/*
 * Prepares a media asset by loading its keys and caching the duration and common metadata read
 * from it. `createAssetPublisher` defers `prepare` to a later main-queue turn; `prepare` answers
 * from the cache or loads the keys, and `didLoadKeys` then checks their statuses before `store`
 * fills the cache. Failures become `HlsError` results, with errors from the playable and duration
 * keys passing through `handle`. Pending callbacks hold the object weakly and still deliver a
 * result if it is gone.
 */
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"

#include "Core/Dispatch/MainQueue.h"
#include "Core/ZuvoFoundation/Combine/Future.h"
#include "Core/ZuvoFoundation/Combine/Timeout.h"
#include "Core/ZuvoLogger/Logger.h"

#include <cmath>
#include <limits>

namespace zuvo {

namespace {

using PrepareResult = HlsAsset::PrepareResult;

const Logger& logger() {
    static const Logger log{"HlsAsset"};
    return log;
}

PrepareResult failure(HlsError error) { return PrepareResult::failure(std::move(error)); }

PrepareResult notPlayable(const Url& url) {
    logger().warning("ZuvoTech.download.cancel", {url.absoluteString()});
    return failure(HlsError::assetNotPlayable());
}

// Cancelled counts as failed, because a cancelled key has no loaded value to read.
bool failed(const media::KeyLoadStatus& status) {
    return status.status == media::KeyValueStatus::failed || status.status == media::KeyValueStatus::cancelled;
}

double seconds(media::Time duration) {
    // Infinity is still a value, so a live asset fills `duration_` and can be answered from the
    // cache.
    return duration.isIndefinite() ? std::numeric_limits<double>::infinity() : duration.seconds();
}

}  // namespace

const std::vector<std::string>& HlsAsset::loadedKeys() {
    static const std::vector<std::string> keys{media::Asset::keyPlayable, media::Asset::keyDuration,
                                               media::Asset::keyCommonMetadata};
    return keys;
}

HlsAsset::HlsAsset(Url url, std::shared_ptr<media::Asset> asset, std::shared_ptr<media::ResourceLoaderDelegate> delegate)
    : url_(std::move(url)), delegate_(std::move(delegate)), asset_(std::move(asset)) {}

std::shared_ptr<HlsAsset> HlsAsset::create(Url url, std::shared_ptr<media::Asset> asset,
                                           std::shared_ptr<media::ResourceLoaderDelegate> delegate) {
    return std::make_shared<HlsAsset>(std::move(url), std::move(asset), std::move(delegate));
}

AnyPublisher<PrepareResult> HlsAsset::createAssetPublisher(std::optional<double> timeout) {
    std::weak_ptr<HlsAsset> weak = weak_from_this();
    auto future = Future<PrepareResult>::create([weak, url = url_](Future<PrepareResult>::Promise promise) {
        // The preparation runs as a task of its own, after the caller's turn.
        dispatch::mainQueue().async([weak, url, promise] {
            if (auto self = weak.lock()) {
                self->prepare(promise);
            } else {
                // The promise is fulfilled even when the asset object has gone, so a subscriber is
                // not left waiting.
                promise(notPlayable(url));
            }
        });
    });
    if (!timeout) return future;
    // Held weakly so that a pending time-out does not extend the asset's life.
    std::weak_ptr<media::Asset> asset = asset_;
    return zuvo::timeout<PrepareResult>(future, *timeout, [asset] {
        if (auto a = asset.lock()) a->cancelLoading();
        return failure(HlsError::timeout());
    });
}

void HlsAsset::prepare(std::function<void(PrepareResult)> done) {
    // Both values are required; `store` sets them together.
    if (duration_ && commonMetadata_) {
        done(PrepareResult::success({asset_, *duration_}));
        return;
    }
    std::weak_ptr<HlsAsset> weak = weak_from_this();
    asset_->loadValuesAsynchronously(loadedKeys(), [weak, url = url_, done] {
        if (auto self = weak.lock()) {
            self->didLoadKeys(done);
        } else {
            done(notPlayable(url));
        }
    });
}

void HlsAsset::didLoadKeys(std::function<void(PrepareResult)> done) {
    // Both keys must have loaded before `isPlayable` and `duration` are read. Metadata is left out
    // here because it has its own error, checked after `store`.
    for (const char* key : {media::Asset::keyPlayable, media::Asset::keyDuration}) {
        if (auto status = asset_->statusOfValue(key); failed(status)) {
            done(handle(status.error));
            return;
        }
    }
    if (!asset_->isPlayable()) {
        done(notPlayable(url_));
        return;
    }
    store();
    // A failed or cancelled metadata status without an error object does not stop the preparation,
    // which goes on to succeed.
    if (auto metadata = asset_->statusOfValue(metadataKey); failed(metadata) && metadata.error) {
        done(failure(HlsError::assetMetadata(metadata.error)));
        return;
    }
    done(PrepareResult::success({asset_, *duration_}));
}

void HlsAsset::store() {
    duration_ = seconds(asset_->duration());
    commonMetadata_ = asset_->commonMetadata();
}

// An error that `map` recognises wins over cached values: "HTTP 404" in its text gives an `http`
// failure with code 404. Otherwise the cache decides. `prepare` returns early when the cache is
// full, so values found here were stored by an overlapping preparation, and they turn this failure
// into a success.
PrepareResult HlsAsset::handle(const ErrorPtr& error) const {
    if (error) {
        if (auto mapped = map(*error)) return failure(*mapped);
    }
    if (!duration_) return failure(HlsError::assetNotLoaded());
    if (commonMetadata_) return PrepareResult::success({asset_, *duration_});
    return failure(HlsError::assetMetadata(error));
}

}  // namespace zuvo
