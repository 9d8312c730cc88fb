#include "Platform/Media/TimeObserver.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/Media/Player.h"

#include <cmath>

namespace zuvo::media {

TimeObserver::TimeObserver(std::weak_ptr<Player> player, Time interval, std::function<void(Time)> block)
    : player_(std::move(player)), interval_(interval), block_(std::move(block)) {
    // Being added is no start: only later changes count.
    if (auto p = player_.lock()) advancing_ = p->isAdvancing();
}

TimeObserver::~TimeObserver() { cancel(); }

void TimeObserver::cancel() {
    cancelled_ = true;
    if (pending_) pending_->cancel();
    pending_.reset();
}

void TimeObserver::update() {
    auto player = player_.lock();
    if (cancelled_ || !player) return;
    if (!player->isSeeking()) {
        bool advancing = player->isAdvancing();
        if (advancing != advancing_) runSoon(player->currentTime());
        advancing_ = advancing;
    }
    reschedule(*player);
}

void TimeObserver::timeDidJump() {
    auto player = player_.lock();
    if (cancelled_ || !player) return;
    runSoon(player->currentTime());
    advancing_ = player->isAdvancing();
    reschedule(*player);
}

void TimeObserver::runSoon(Time time) {
    if (!time.isNumeric()) return;
    std::weak_ptr<TimeObserver> weak = weak_from_this();
    dispatch::mainQueue().async([weak, time] {
        auto self = weak.lock();
        if (self && !self->cancelled_ && self->block_) self->block_(time);
    });
}

void TimeObserver::reschedule(Player& player) {
    if (pending_) pending_->cancel();
    pending_.reset();
    double interval = interval_.seconds();
    if (!(interval > 0) || !player.isAdvancing()) return;
    double position = player.currentTime().seconds();
    double delay = interval;
    if (std::isfinite(position)) {
        // The next multiple of the interval strictly after the position; the small slack keeps a
        // run that fires a hair early from planning the same multiple again.
        double next = (std::floor(position / interval + 1e-6) + 1) * interval;
        delay = (next - position) / player.rate();
    }
    std::weak_ptr<TimeObserver> weak = weak_from_this();
    pending_ = dispatch::mainQueue().asyncAfter(delay, [weak] {
        if (auto self = weak.lock()) self->fire();
    });
}

void TimeObserver::fire() {
    pending_.reset();
    auto player = player_.lock();
    if (cancelled_ || !player) return;
    // Keep this observer alive while its block runs: the block may remove it.
    auto self = shared_from_this();
    if (block_) block_(player->currentTime());
    if (!cancelled_ && !pending_) reschedule(*player);
}

}  // namespace zuvo::media
