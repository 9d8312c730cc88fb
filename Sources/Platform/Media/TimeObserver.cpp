#include "Platform/Media/TimeObserver.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/Media/Player.h"

#include <cmath>

namespace zuvo::media {

TimeObserver::TimeObserver(std::weak_ptr<Player> player, Time interval, std::function<void(Time)> block)
    : player_(std::move(player)), interval_(interval), block_(std::move(block)) {}

TimeObserver::~TimeObserver() { cancel(); }

void TimeObserver::cancel() {
    cancelled_ = true;
    if (pending_) pending_->cancel();
    pending_.reset();
}

void TimeObserver::reschedule() {
    if (pending_) pending_->cancel();
    pending_.reset();
    auto player = player_.lock();
    double interval = interval_.seconds();
    if (cancelled_ || !player || !(interval > 0)) return;
    if (player->timeControlStatus().value() != TimeControlStatus::playing || player->rate() <= 0) return;
    double position = player->currentTime().seconds();
    double delay = interval;
    if (std::isfinite(position)) {
        // The next multiple of the interval strictly after the position; the small slack keeps a
        // run that fires a hair early from planning the same multiple again.
        double next = (std::floor(position / interval + 1e-6) + 1) * interval;
        delay = (next - position) / player->rate();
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
    if (!cancelled_ && !pending_) reschedule();
}

}  // namespace zuvo::media
