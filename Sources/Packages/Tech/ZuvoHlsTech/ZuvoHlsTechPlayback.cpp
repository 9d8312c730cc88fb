#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"

#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"
#include "Packages/Tech/ZuvoTech/Playback/TechItemEnd.h"
#include "Packages/Tech/ZuvoTech/Playback/TechItemObservers.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

/// The item's duration rounded to the nearest second; absent for live content.
std::optional<double> roundedDuration(const media::PlayerItem& item) {
    auto duration = item.duration();
    if (duration.isIndefinite()) return std::nullopt;
    return std::round(duration.seconds());
}

}  // namespace

void ZuvoHlsTech::setupObservers(const std::shared_ptr<media::PlayerItem>& item) {
    std::weak_ptr<ZuvoHlsTech> weak = weak_from_this();
    std::weak_ptr<media::PlayerItem> weakItem = item;
    auto with = [weak](auto work) { return weakly(weak, work); };
    TechItemObservers o;
    o.loadedTimeRanges = with([](ZuvoHlsTech& self) { self.updateBufferedTimeIfNeeded(); });
    o.likelyToKeepUp = with([](ZuvoHlsTech& self, bool) {
        if (self.core_.state.is<TechState::Playing>()) self.playAtLater();
    });
    // The quality this item plays: while the next one loads, this item stays in the player and
    // must not report the other's `ready`.
    auto loading = core_.state.get<TechState::Loading>();
    TechQualityPtr quality = loading ? loading->quality : nullptr;
    o.statusAndLikelyToKeepUp = with([weakItem, quality](ZuvoHlsTech& self, media::PlayerItemStatus status, bool likely) {
        auto item = weakItem.lock();
        auto now = self.core_.state.get<TechState::Loading>();
        if (!item || !now || now->quality != quality || item == self.reloadedItem_.lock()) return;
        if (status != media::PlayerItemStatus::readyToPlay || !likely) return;
        self.changeState(TechState::ready(roundedDuration(*item)), true);
    });
    auto onError = [weak, weakItem](ErrorInfo::Component component) {
        return [weak, weakItem, component](const ErrorPtr& error) {
            if (!weak.lock()) return;
            if (auto item = weakItem.lock()) {
                item->cancelPendingSeeks();
                item->asset()->cancelLoading();
            }
            if (!error) return;
            logger().error("AVPlayer.error.common", {ErrorInfo::argument(component),
                                                     ErrorInfo::argument(ErrorInfo::Kind::exception),
                                                     error->localizedDescription()});
        };
    };
    o.itemError = onError(ErrorInfo::Component::avplayerItem);
    o.playerError = onError(ErrorInfo::Component::avplayer);
    o.status = with([weakItem](ZuvoHlsTech& self, media::PlayerItemStatus status) {
        auto item = weakItem.lock();
        if (!item || status != media::PlayerItemStatus::failed) return;
        if (auto error = item->error().value()) self.changeState(TechState::error(TechError::assetStatus(error)), true);
    });
    o.outputVolume = with([](ZuvoHlsTech& self, float volume) { self.setVolume(volume); });
    o.tick = with([](ZuvoHlsTech& self, media::Time time) { self.handleTimeTick(time); });
    o.timeControlStatus = with([](ZuvoHlsTech& self, media::TimeControlStatus s) { self.handleTimeControlStatus(s); });
    setupItemObservers(item, *core_.player, *core_.audioSession, o, core_.cancellables, core_.timeObserver);
    // After the shared observers, which start the set anew.
    auto playing = std::dynamic_pointer_cast<const HlsTechQuality>(quality);
    item->failedRequests()
        .sink(with([playing](ZuvoHlsTech& self, const media::PlayerItem::FailedRequest& failed) {
            self.handleFailedRequest(playing, failed);
        }))
        .store(core_.cancellables);
}

void ZuvoHlsTech::handleTimeTick(media::Time time) {
    if (ignoresTimeTick(core_.state)) return;
    if (auto delegate = this->delegate()) delegate->didChangeTime(tickTime(time));
    updateBufferedTimeIfNeeded();
}

double ZuvoHlsTech::tickTime(media::Time time) const {
    // The stream ends where the item ends, not where a rounded time meets the rounded duration.
    if (core_.state.is<TechState::Completed>() && core_.duration > 0) return core_.duration;
    double rounded = std::round(time.seconds());
    return core_.duration > 0 ? std::min(rounded, core_.duration) : rounded;
}

void ZuvoHlsTech::updateBufferedTimeIfNeeded() {
    const auto& item = core_.player->currentItem();
    if (!item || core_.state.is<TechState::Completed>()) return;
    core_.cache.send(std::max(0.0, bufferedEnd(item.get())));
}

void ZuvoHlsTech::handleTimeControlStatus(media::TimeControlStatus status) {
    using media::TimeControlStatus;
    if (core_.state.is<TechState::Completed>()) return;
    // While a quality loads, the status still speaks of the item being replaced (a play queued
    // before the switch can restart it): only `ready` ends the loading. While a seek is in
    // flight the pipeline rebuffers: the seek's completion decides the state after it.
    bool settling = core_.state.is<TechState::Loading>() || core_.state.is<TechState::Seeking>();
    if (settling && status != TimeControlStatus::paused) {
        timeControlStatus_ = status;
        return;
    }
    switch (status) {
        case TimeControlStatus::paused:
            if (hasReachedItemEnd(*core_.player)) changeState(TechState::completed(), true);
            break;
        case TimeControlStatus::playing:
            if (timeControlStatus_ != TimeControlStatus::playing) {
                changeState(TechState::playing(), false);
                playAtLater();
            }
            break;
        case TimeControlStatus::waitingToPlayAtSpecifiedRate: {
            auto reason = core_.player->reasonForWaitingToPlay();
            bool stalling = reason == media::WaitingReason::toMinimizeStalls ||
                            reason == media::WaitingReason::whileEvaluatingBufferingRate;
            // A failed item leaves the player waiting; that must not bury the error under `buffering`.
            if (core_.player->automaticallyWaitsToMinimizeStalling() && stalling && !core_.state.isError()) {
                changeState(TechState::buffering(), false);
            }
            break;
        }
        default:
            logger().info("Unhandled value for AVPlayer.timeControlStatus");
            break;
    }
    timeControlStatus_ = status;
}

}  // namespace zuvo
