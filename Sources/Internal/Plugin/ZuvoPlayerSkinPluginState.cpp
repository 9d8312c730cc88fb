/*
 * Maps player states to what the skin shows and runs the timers around it. State changes and show
 * or hide requests are posted to the main queue, where they look up the plugin and its skin again,
 * so one that outlives either does nothing. The throttle timer and the hide job are each held in a
 * member whose presence is also the flag that other methods read.
 */
#include "Core/Dispatch/MainQueue.h"
#include "Core/ZuvoFoundation/Combine/TimerPublisher.h"
#include "Internal/Plugin/ZuvoPlayerSkinPlugin.h"

namespace zuvo {

using dispatch::mainQueue;
using S = ZuvoPlayerSkinState;

ZuvoPlayerSkinState ZuvoPlayerSkinPlugin::mapToSkinState(const PlayerState& state, const Player& player) {
    // Ready counts as ready only when the buffer reaches strictly past the current time: cache 5
    // at time 0 gives ready, cache 0 at time 0 gives loading.
    if (state.is<PlayerState::Ready>())
        return player.cache().value() > player.currentTime().value() ? S::ready : S::loading;
    if (state.is<PlayerState::Paused>()) return S::paused;
    if (state.is<PlayerState::Seeking>()) return S::seeking;
    if (state.is<PlayerState::Loading>() || state.is<PlayerState::Buffering>()) return S::loading;
    if (state.is<PlayerState::Playing>()) return S::playing;
    if (state.is<PlayerState::Completed>()) return S::completed;
    return S::idle;
}

void ZuvoPlayerSkinPlugin::changeSkin(const PlayerState& state) {
    mainQueue().async([weak = weak(), state] {
        auto self = weak.lock();
        if (!self || !self->skin_) return;
        auto player = self->player_.lock();
        if (!player) return;
        auto paused = state.get<PlayerState::Paused>();
        // While the throttle timer is held, a pause with `byUI` set is dropped here, so the button
        // keeps its previous look.
        if (paused && paused->byUI && self->timerCancellable_) return;
        // The flag is cleared on the first playing, so resuming later does not start another
        // throttle.
        if (state.is<PlayerState::Playing>() && self->isAfterReady_) {
            self->isAfterReady_ = false;
            self->launchThrottling();
        }
        self->skin_->changePlaybackButton(mapToSkinState(state, *player));
    });
}

void ZuvoPlayerSkinPlugin::launchThrottling() {
    // The first tick drops the handle, which ends the throttling.
    timerCancellable_ = timerPublisher(throttleInterval).sink([weak = weak()](const double&) {
        if (auto self = weak.lock()) self->timerCancellable_.reset();
    });
}

void ZuvoPlayerSkinPlugin::changeSkinTime(double time) {
    auto player = player_.lock();
    if (!skin_ || !player) return;
    skin_->changeTime(time);
    skin_->changeSeekBack(time > 0);
    // With a duration of 60, seeking forward is on at 59.5 and off at 60.
    skin_->changeSeekForward(player->duration().value() - time > 0);
}

void ZuvoPlayerSkinPlugin::cancelHide() {
    if (timeoutItem_) timeoutItem_->cancel();
    timeoutItem_.reset();
}

bool ZuvoPlayerSkinPlugin::shouldNotAutoHideAfterShowTap() const {
    auto player = player_.lock();
    if (!player) return false;
    PlayerState state = player->state().value();
    auto paused = state.get<PlayerState::Paused>();
    return state.is<PlayerState::Ready>() || state.is<PlayerState::Completed>() || (paused && paused->byUI);
}

// A tap on visible controls hides them at once; otherwise they are shown if needed and the
// countdown starts afresh.
void ZuvoPlayerSkinPlugin::startAnimation(bool afterTap) {
    mainQueue().async([weak = weak(), afterTap] {
        auto self = weak.lock();
        if (!self || !self->skin_) return;
        // Read before `show()`, because the choice below depends on the visibility before this
        // call.
        bool wasVisible = self->skin_->areMainElementsVisible().value();
        self->cancelHide();
        std::weak_ptr<ZuvoPlayerSkinView> skin = self->skin_;
        // The plugin holds this job, so a strong capture would form a cycle. The weak skin ties
        // the job to the view it was made for, not to a later one.
        auto hide = dispatch::WorkItem::create([weak, skin] {
            auto self = weak.lock();
            if (!self) return;
            self->cancelHide();
            if (auto shown = skin.lock()) shown->hide();
        });
        if (!wasVisible) self->skin_->show();
        // Stored even when it is not scheduled below, so `hasHideJob()` is true while the controls
        // stay up.
        self->timeoutItem_ = hide;
        if (wasVisible && afterTap) mainQueue().asyncAfter(0, hide);
        else if (!self->shouldNotAutoHideAfterShowTap()) mainQueue().asyncAfter(autoHideDelay, hide);
    });
}

}  // namespace zuvo
