/*
 * Loads a file into the looping player and follows it from there. The item is observed first, then
 * its asset keys are loaded; only after that does it enter the player and get its looper. The
 * metadata check then ends the loading with ready or an error, and the video track's end is sent
 * as the buffered time. From then on the observers turn player status into states and pass time
 * ticks to the delegate.
 */
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"

#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"
#include "Packages/Tech/ZuvoTech/CommonTechQuality.h"
#include "Packages/Tech/ZuvoTech/Playback/FileItemObservers.h"
#include "Platform/Media/MediaError.h"

#include <cmath>
#include <utility>

namespace zuvo {

void ZuvoMP4LoopTech::load(const Url& url) {
    setState(TechState::loading(CommonTechQuality::create()));
    log_.info("ZuvoTech.download.start", {url.absoluteString()});
    setupPlayer(media::Asset::create(url, media::AssetContentType::file));
}

void ZuvoMP4LoopTech::setupPlayer(const std::shared_ptr<media::Asset>& asset) {
    auto item = media::PlayerItem::create(asset);
    // Observers are attached before the key load starts, so they are in place before the item
    // enters the player.
    observe(item);
    keyLoad_.start(item, weak_from_this(), log_, &ZuvoMP4LoopTech::didLoadKeys);
}

void ZuvoMP4LoopTech::observe(const std::shared_ptr<media::PlayerItem>& item) {
    auto observers = fileItemObservers<ZuvoMP4LoopTech>(
        weak_from_this(), item,
        {&ZuvoMP4LoopTech::setState, &ZuvoMP4LoopTech::didChangeTime, &ZuvoMP4LoopTech::didChangeTimeControlStatus});
    setupItemObservers(item, *core_.player, *core_.audioSession, observers, core_.cancellables, core_.timeObserver);
}

void ZuvoMP4LoopTech::didLoadKeys(const std::shared_ptr<media::PlayerItem>& item) {
    // When the key load does not finish successfully, the player and the looper stay as they are.
    if (!keyLoad_.finish(item->asset())) return;
    core_.player->replaceCurrentItem(item);
    core_.player->setActionAtItemEnd(media::ActionAtItemEnd::pause);
    looper_ = media::PlayerLooper::create(core_.player, item);
    didLoadMetadata(*item->asset());
}

void ZuvoMP4LoopTech::didLoadMetadata(media::Asset& asset) {
    auto outcome = checkMetadata(asset, log_);
    if (outcome.error) return setState(TechState::error(TechError::assetStatus(outcome.error)));
    // Neither failed nor loaded: the state is left unchanged.
    if (!outcome.loaded) return;
    if (!asset.isPlayable()) {
        auto error = media::MediaError::make(media::MediaError::Code::unsupported,
                                             "not playable: " + asset.url().absoluteString());
        return setState(TechState::error(TechError::assetStatus(error)));
    }
    double duration = asset.duration().seconds();
    // 299.9 gives ready with 299, and 300 is refused. An infinite duration is refused too, while
    // NaN fails this comparison and gives ready without a duration.
    if (duration >= longestDuration) {
        setState(TechState::error(TechError::loopDuration()));
    } else {
        setState(TechState::ready(std::isfinite(duration) ? std::optional(std::floor(duration)) : std::nullopt));
    }
    updateBuffer(asset.shared_from_this());
}

void ZuvoMP4LoopTech::updateBuffer(const std::shared_ptr<media::Asset>& asset) {
    std::weak_ptr<ZuvoMP4LoopTech> weak = weak_from_this();
    buffer(asset, [weak](double end) {
        auto self = weak.lock();
        // Sent only when the value differs, so loading a file with the same end does not notify
        // again.
        if (self && end != self->core_.cache.value()) self->core_.cache.send(end);
    });
}

void ZuvoMP4LoopTech::buffer(const std::shared_ptr<media::Asset>& from, std::function<void(double)> completion) {
    loadFirstVideoTrack(from, [completion = std::move(completion)](std::optional<media::AssetTrack> track) {
        double end = track ? track->timeRange.end().seconds() : 0;
        // An end that is not finite becomes 0, so the cache never gets NaN or infinity from here.
        completion(std::isfinite(end) ? end : 0);
    });
}

void ZuvoMP4LoopTech::didChangeTime(media::Time time) {
    if (ignoresTimeTick(core_.state)) return;
    if (auto delegate = core_.delegate.lock()) delegate->didChangeTime(time.seconds());
}

void ZuvoMP4LoopTech::didChangeTimeControlStatus(media::TimeControlStatus status) {
    // The waiting reason is looked at before the status, so a stall reason means buffering even if
    // the status says playing. A paused status without such a reason changes nothing; the paused
    // state comes from pause().
    auto reason = core_.player->reasonForWaitingToPlay();
    if (reason == media::WaitingReason::toMinimizeStalls || reason == media::WaitingReason::whileEvaluatingBufferingRate ||
        status == media::TimeControlStatus::waitingToPlayAtSpecifiedRate) {
        setState(TechState::buffering());
    } else if (status == media::TimeControlStatus::playing) {
        setState(TechState::playing());
    }
}

}  // namespace zuvo
