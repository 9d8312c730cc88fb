/*
 * Turns what the player and its item report into state changes, time reports and buffer values.
 * `setupObservers` wires each new item to the methods below, with the engine held weakly. The
 * state decides what a report may do: readiness counts only while `loading`, and time-control
 * changes are ignored once `completed`.
 */
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"

#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"
#include "Packages/Tech/ZuvoTech/Playback/FileItemObservers.h"
#include "Packages/Tech/ZuvoTech/Playback/TechItemEnd.h"
#include "Packages/Tech/ZuvoTech/Playback/TechItemObservers.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

/// Whole seconds, rounded down; NaN for a time that is not numeric.
double floorSeconds(media::Time time) { return std::floor(time.seconds()); }

}  // namespace

void ZuvoMP4Tech::setupObservers(const std::shared_ptr<media::PlayerItem>& item) {
    auto observers = fileItemObservers<ZuvoMP4Tech>(
        weak_from_this(), item,
        {&ZuvoMP4Tech::setState, &ZuvoMP4Tech::didChangeTime, &ZuvoMP4Tech::didChangeTimeControlStatus});
    auto with = [weak = weak_from_this()](auto body) { return weakly(weak, body); };
    observers.loadedTimeRanges = with([](ZuvoMP4Tech& self) { self.updateBufferedTimeIfNeeded(); });
    // The flag is ignored: a change either way applies the current rate again, but only while
    // `playing`, so a paused engine is not started.
    observers.likelyToKeepUp = with([](ZuvoMP4Tech& self, bool) {
        if (self.core_.state.is<TechState::Playing>()) self.playAt(self.playbackRate_);
    });
    observers.statusAndLikelyToKeepUp = with([](ZuvoMP4Tech& self, media::PlayerItemStatus status, bool likely) {
        self.didChangeStatusAndLikelyToKeepUp(status, likely);
    });
    setupItemObservers(item, *core_.player, *core_.audioSession, observers, core_.cancellables, core_.timeObserver);
}

void ZuvoMP4Tech::didChangeStatusAndLikelyToKeepUp(media::PlayerItemStatus status, bool likely) {
    if (!core_.state.is<TechState::Loading>() || status != media::PlayerItemStatus::readyToPlay || !likely) return;
    auto item = core_.player->currentItem();
    media::Time duration = item ? item->duration() : media::Time::invalid();
    std::optional<double> seconds;
    // Whole seconds: 12.7 s is kept as 12. An indefinite duration becomes absent and an invalid
    // one NaN; `takeReady` stores neither.
    if (!duration.isIndefinite()) seconds = floorSeconds(duration);
    setState(TechState::ready(seconds));
}

void ZuvoMP4Tech::didChangeTime(media::Time time) {
    if (ignoresTimeTick(core_.state)) return;
    // The file ends where the item ends, not where a whole second meets the whole duration.
    double reported = floorSeconds(time);
    // With a duration of 12, a tick at 13.1 reports 12, and once `completed` a tick at 11.9
    // reports 12 too, not 11. Without a known duration (0) the floored time goes out as it is.
    if (core_.duration > 0) reported = core_.state.is<TechState::Completed>() ? core_.duration : std::min(reported, core_.duration);
    if (auto delegate = core_.delegate.lock()) delegate->didChangeTime(reported);
    updateBufferedTimeIfNeeded();
}

void ZuvoMP4Tech::didChangeTimeControlStatus(media::TimeControlStatus status) {
    if (core_.state.is<TechState::Completed>()) return;
    switch (status) {
    case media::TimeControlStatus::paused:
        if (hasReachedItemEnd(*core_.player)) setState(TechState::completed());
        break;
    case media::TimeControlStatus::playing:
        if (timeControlStatus_ != media::TimeControlStatus::playing) setState(TechState::playing());
        break;
    case media::TimeControlStatus::waitingToPlayAtSpecifiedRate: {
        auto reason = core_.player->reasonForWaitingToPlay();
        if (reason == media::WaitingReason::toMinimizeStalls ||
            reason == media::WaitingReason::whileEvaluatingBufferingRate) {
            setState(TechState::buffering());
        }
        break;
    }
    }
    // Set after the switch, since the `playing` case compares with the previous status: playing,
    // waiting on a stall, playing gives `playing`, `buffering`, `playing`, while a repeated
    // playing report sets no state.
    timeControlStatus_ = status;
}

void ZuvoMP4Tech::updateBufferedTimeIfNeeded() {
    if (!core_.player->currentItem()) return;
    double end = buffer(core_.player->currentItem().get());
    // Range changes and time ticks both lead here; an unchanged end is not sent again.
    if (end != core_.cache.value()) core_.cache.send(end);
}

}  // namespace zuvo
