/*
 * Takes a stream from its URL to an item in the player. `load` resets the engine and fetches the
 * master, whose answer becomes the list of qualities and a first choice. That choice and a later
 * `select` both go through `switchQuality`, which reports loading and prepares the asset. Success
 * puts a new item in the player and picks the seek strategy; failure moves to the iterator's next
 * quality or ends in the error state. The steps share the engine's fields without locks, so they
 * have to run on the main queue.
 */
#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"

#include "Core/Dispatch/MainQueue.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"
#include "Packages/Tech/ZuvoHlsTech/Factory/HlsAssetFactory.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsContentLoader.h"
#include "Packages/Tech/ZuvoHlsTech/Stategy/LiveSeekStrategy.h"
#include "Packages/Tech/ZuvoHlsTech/Stategy/VodSeekStrategy.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

std::string assetUrl(const HlsTechQuality& quality) { return quality.hlsAsset()->url().absoluteString(); }

bool isMediaPlaylist(const HlsError& error) {
    return error.is<HlsError::ParsingFailed>() && error.get<HlsError::ParsingFailed>()->isMediaPlaylist;
}

}  // namespace

// Load ------------------------------------------------------------------------------------------

void ZuvoHlsTech::load(const Url& url, bool reduceStalling, TechTimeouts timeouts, std::optional<HlsQualityWish> wish,
                       LoadCompletion completion) {
    beginLoad(reduceStalling, timeouts);
    logger().info("ZuvoTech.hls.masterplaylist.load.start", {url.absoluteString()});
    std::weak_ptr<ZuvoHlsTech> weak = weak_from_this();
    // The time-out comes in milliseconds and the loader is given seconds. The callback owns copies
    // of the URL, wish and completion, because it can run after `load` has returned.
    HlsContentLoader::load(url, timeouts.playlist / 1000, [weak, url, wish, completion](auto result) {
        // The answer arrives on the loader's queue; the engine's state lives on the main queue.
        dispatch::mainQueue().async([weak, url, wish, completion, result = std::move(result)] {
            if (auto self = weak.lock()) self->handleLoaderResult(url, result, wish, completion);
        });
    });
}

// The item in the player and its seek strategy are left as they are until `didPrepare` puts new
// ones in their place.
void ZuvoHlsTech::beginLoad(bool reduceStalling, TechTimeouts timeouts) {
    core_.player->setAutomaticallyWaitsToMinimizeStalling(reduceStalling);
    stateBeforeSeek_.reset();
    availableQualities_.clear();
    selectedQuality_.reset();
    trackTimeout_ = timeouts.track / 1000;
}

void ZuvoHlsTech::handleLoaderResult(const Url& url, const Result<std::vector<HlsQualityRecord>, HlsError>& result,
                                     const std::optional<HlsQualityWish>& wish, const LoadCompletion& completion) {
    // This test has to come before the general error branch, or a stream of one quality would end
    // in the error state.
    if (auto error = result.errorIf(); error && isMediaPlaylist(*error)) {
        // A stream of one quality: its media playlist plays as the one fixed quality.
        logger().info("ZuvoTech.hls.mediaplaylist.direct", {url.absoluteString()});
        auto outcome = handleLoaderSuccess({{HlsQualityRecord::RecordType::playlist(url), 0, Size{}}}, wish);
        if (completion) completion(shared_from_this(), outcome);
    } else if (error) {
        handleLoaderError(*error, url, ErrorInfo::Component::playlist);
        changeState(TechState::error(TechError::assetStatus(makeError(*error))), true);
        if (completion) completion(shared_from_this(), *error);
    } else {
        logger().info("ZuvoTech.hls.masterplaylist.load.end", {url.absoluteString()});
        auto outcome = handleLoaderSuccess(result.value(), wish);
        if (completion) completion(shared_from_this(), outcome);
    }
    if (auto delegate = this->delegate()) delegate->didChangeQualities(qualities());
}

std::optional<HlsError> ZuvoHlsTech::handleLoaderSuccess(const std::vector<HlsQualityRecord>& records,
                                                         const std::optional<HlsQualityWish>& defaultQuality) {
    if (records.empty()) return HlsError::emptyQualities();
    availableQualities_ = HlsAssetFactory::create(records);
    // The factory's result is tested too, since `front()` below needs at least one quality.
    if (availableQualities_.empty()) return HlsError::emptyQualities();
    qualityIterator_.emplace(availableQualities_);
    HlsTechQualityPtr chosen;
    if (defaultQuality) chosen = selectNearest(*defaultQuality, availableQualities_);
    if (!chosen) chosen = availableQualities_.front();
    // Queued rather than called, so that the completion and the delegate's quality list come
    // before the first switch.
    onMainQueue([chosen](ZuvoHlsTech& self) {
        logger().info("ZuvoTech.download.start", {assetUrl(*chosen)});
        self.switchQuality(chosen);
    });
    return std::nullopt;
}

// Nearest quality -------------------------------------------------------------------------------

HlsTechQualityPtr ZuvoHlsTech::selectNearest(const HlsQualityWish& nearest, const std::vector<HlsTechQualityPtr>& from) {
    if (from.empty()) return nullptr;
    // A wish needs both a bandwidth and a size; without either the first quality stands.
    if (from.size() < 2 || nearest.bandwidth == 0) return from.front();
    if (nearest.resolution.width == 0 && nearest.resolution.height == 0) return from.front();
    auto sorted = from;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a->bandwidth() > b->bandwidth(); });
    auto byBandwidth = std::find_if(sorted.begin(), sorted.end(), [&](auto& q) {
        // Zero is left out, or the automatic quality with its bandwidth of 0 would match a wish
        // below all the others.
        return q->bandwidth() <= nearest.bandwidth && q->bandwidth() > 0;
    });
    HlsTechQualityPtr bandwidthChoice = byBandwidth != sorted.end() ? *byBandwidth : nullptr;
    // Among equal areas the bandwidth order above stays, so the higher bandwidth comes first.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a->resolution() > b->resolution(); });
    double area = nearest.resolution.area();
    auto byResolution = std::find_if(sorted.begin(), sorted.end(), [&](auto& q) {
        return q->resolution().area() <= area && q->resolution().area() > 0;
    });
    HlsTechQualityPtr resolutionChoice = byResolution != sorted.end() ? *byResolution : nullptr;
    if (bandwidthChoice && resolutionChoice) {
        return resolutionChoice->bandwidth() < bandwidthChoice->bandwidth() ? bandwidthChoice : resolutionChoice;
    }
    if (bandwidthChoice) return bandwidthChoice;
    if (resolutionChoice) return resolutionChoice;
    // Nothing offered fits within the wish; the first entry in the caller's order, not the sorted
    // one, is used.
    return from.front();
}

// Switching -------------------------------------------------------------------------------------

std::optional<TechError> ZuvoHlsTech::select(const TechQualityPtr& target) {
    if (!target) return TechError::qualityNotExists();
    // Matched by id: the engine goes on with its own object, whose type carries the asset, and the
    // caller's may be another instance.
    auto found = std::find_if(availableQualities_.begin(), availableQualities_.end(),
                              [&](const auto& q) { return q->id() == target->id(); });
    if (found == availableQualities_.end()) return TechError::qualityNotExists();
    core_.player->pause();
    onMainQueue([quality = *found](ZuvoHlsTech& self) { self.switchQuality(quality); });
    return std::nullopt;
}

void ZuvoHlsTech::switchQuality(const HlsTechQualityPtr& quality) {
    changeState(TechState::loading(quality), false);
    std::weak_ptr<ZuvoHlsTech> weak = weak_from_this();
    // The closure holds the quality strongly, so its URL can still be logged when the engine is
    // gone by then.
    dispatch::mainQueue().async([weak, quality] {
        auto self = weak.lock();
        if (!self) {
            logger().warning("ZuvoTech.download.cancel", {assetUrl(*quality)});
            return;
        }
        self->prepare(quality);
    });
}

void ZuvoHlsTech::prepare(const HlsTechQualityPtr& quality) {
    std::weak_ptr<ZuvoHlsTech> weak = weak_from_this();
    // The asset keeps its publisher's subscribers: a strong quality here (which holds the asset)
    // would keep both alive after the engine is gone.
    std::weak_ptr<const HlsTechQuality> weakQuality = quality;
    quality->hlsAsset()
        ->createAssetPublisher(trackTimeout_)
        .sink([weak, weakQuality](const HlsAsset::PrepareResult& result) {
            auto self = weak.lock();
            auto quality = weakQuality.lock();
            if (!self || !quality) return;
            if (auto prepared = result.valueIf()) {
                self->didPrepare(quality, prepared->first, prepared->second);
            } else {
                self->didFailToPrepare(quality, result.error());
            }
        })
        .store(core_.cancellables);
}

void ZuvoHlsTech::didPrepare(const HlsTechQualityPtr& quality, const std::shared_ptr<media::Asset>& asset, double duration) {
    auto item = media::PlayerItem::create(asset);
    // A download that stalls while playback waits gets the time a quality gets to prepare.
    if (trackTimeout_) item->setDownloadStallTimeout(*trackTimeout_);
    // When the load did not ask to reduce stalling, half a second of buffer ahead is preferred,
    // and a paused live stream may go on using the network.
    if (!core_.player->automaticallyWaitsToMinimizeStalling()) {
        item->setPreferredForwardBufferDuration(0.5);
        item->setCanUseNetworkResourcesForLiveStreamingWhilePaused(true);
    }
    core_.player->replaceCurrentItem(item);
    core_.player->setActionAtItemEnd(media::ActionAtItemEnd::pause);
    // The observers get the very item that was just installed. The quality counts as selected only
    // after that, so a failed preparation leaves the previous selection in place.
    setupObservers(item);
    handleLoadedQuality(quality, duration);
}

void ZuvoHlsTech::didFailToPrepare(const HlsTechQualityPtr& quality, const HlsError& error) {
    handleLoaderError(error, quality->hlsAsset()->url(), ErrorInfo::Component::track);
    // Goes before the search for the next quality, which may be the automatic one: its master
    // should not offer the variant that just failed.
    leaveOutOfAutomatic(*quality);
    if (qualityIterator_) {
        if (auto next = qualityIterator_->next(*quality)) {
            // A further failure comes back to this method, so the fallback walks along the
            // iterator until it yields nothing.
            switchQuality(next);
            return;
        }
    }
    logger().info("ZuvoTech.qualities.error");
    changeState(TechState::error(TechError::allQualitiesEndedWithError()), true);
}

void ZuvoHlsTech::leaveOutOfAutomatic(const HlsTechQuality& failed) {
    if (failed.isAutomatic()) return;
    for (const auto& quality : availableQualities_) {
        if (!quality->isAutomatic()) continue;
        auto master = std::dynamic_pointer_cast<HlsAssetMasterResourseLoader>(quality->hlsAsset()->delegate());
        if (master) master->leaveOutVariant(failed.hlsAsset()->url().absoluteString());
    }
}

void ZuvoHlsTech::handleLoadedQuality(const HlsTechQualityPtr& quality, double duration) {
    // Selected before the delegate hears of it, so `quality()` already answers with the new one in
    // the callback.
    setSelectedQuality(quality);
    if (auto delegate = this->delegate()) delegate->didChangeQuality(quality);
    // An infinite or NaN duration counts as live, where seeks are refused; a duration of 5400.0
    // gets the seeking strategy.
    if (std::isfinite(duration)) {
        strategy_ = std::make_shared<VodSeekStrategy>(core_.player);
    } else {
        strategy_ = std::make_shared<LiveSeekStrategy>();
    }
}

// Quality log -----------------------------------------------------------------------------------

void ZuvoHlsTech::setSelectedQuality(HlsTechQualityPtr quality) {
    // `beginLoad` clears the selection, so the first quality of a load has no predecessor and logs
    // the end of the download; later ones log a change.
    auto previous = std::exchange(selectedQuality_, std::move(quality));
    const auto& next = selectedQuality_;
    if (!next) return;
    if (previous) {
        logger().debug("ZuvoTech.quality.changed.debug", {previous->description(), next->description()});
        logInfoLevelQualityChange(*previous, *next);
    } else {
        logger().info("ZuvoTech.download.end", {assetUrl(*next)});
    }
}

// When one side is automatic, the line carries the other side's figures, as the automatic size and
// bandwidth are zeros.
void ZuvoHlsTech::logInfoLevelQualityChange(const HlsTechQuality& from, const HlsTechQuality& to) {
    auto bandwidth = [](const HlsTechQuality& q) { return std::to_string(q.bandwidth()); };
    if (from.isAutomatic()) {
        logger().info("ZuvoTech.quality.changed.info.fromAuto", {sizeText(to.resolution()), bandwidth(to)});
    } else if (!to.isAutomatic()) {
        logger().info("ZuvoTech.quality.changed.info",
                      {sizeText(from.resolution()), bandwidth(from), sizeText(to.resolution()), bandwidth(to)});
    } else {
        logger().info("ZuvoTech.quality.changed.info.toAuto", {sizeText(from.resolution()), bandwidth(from)});
    }
}

// Error log -------------------------------------------------------------------------------------

void ZuvoHlsTech::handleLoaderError(const HlsError& error, const Url& url, ErrorInfo::Component in) {
    std::vector<std::string> args{ErrorInfo::argument(in), url.absoluteString()};
    if (error.is<HlsError::Http>()) {
        const auto& http = *error.get<HlsError::Http>();
        // Code and description count only as a pair: a 404 without a description is logged as
        // "unknown" twice.
        bool known = http.code && http.description;
        args.push_back(known ? std::to_string(*http.code) : "unknown");
        args.push_back(known ? *http.description : "unknown");
        logger().error("AssetLoader.error.http", args);
    } else if (error.is<HlsError::ParsingFailed>()) {
        const auto& cause = error.get<HlsError::ParsingFailed>()->error;
        args.push_back(ErrorInfo::argument(ErrorInfo::Kind::parsing));
        args.push_back(cause ? cause->description() : "unknown");
        logger().error("AssetLoader.error.parsing", args);
    } else {
        bool timedOut = error.is<HlsError::Timeout>();
        args.push_back(ErrorInfo::argument(timedOut ? ErrorInfo::Kind::timeout : ErrorInfo::Kind::exception));
        logger().error("AssetLoader.error.common", args);
    }
}

}  // namespace zuvo
