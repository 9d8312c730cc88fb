#include "Core/Dispatch/RepeatingTimer.h"

#include "Core/Dispatch/MainQueue.h"

namespace zuvo::dispatch {

namespace {

// Shorter intervals (and zero, negative or NaN ones) become this one: an interval too small to
// move the planned fire time forward would fire for ever at one instant.
constexpr double shortestInterval = 0.001;

}  // namespace

RepeatingTimer::RepeatingTimer(double interval, std::function<void()> tick)
    : interval_(interval >= shortestInterval ? interval : shortestInterval), tick_(std::move(tick)) {}

std::shared_ptr<RepeatingTimer> RepeatingTimer::schedule(double interval, std::function<void()> tick) {
    auto timer = std::make_shared<RepeatingTimer>(interval, std::move(tick));
    timer->nextFire_ = mainQueue().now() + timer->interval_;
    timer->scheduleNext();
    return timer;
}

RepeatingTimer::~RepeatingTimer() { cancel(); }

void RepeatingTimer::cancel() {
    cancelled_ = true;
    if (pending_) pending_->cancel();
    pending_.reset();
}

void RepeatingTimer::scheduleNext() {
    std::weak_ptr<RepeatingTimer> weak = weak_from_this();
    pending_ = WorkItem::create([weak] {
        auto self = weak.lock();
        if (!self || self->cancelled_) return;
        self->nextFire_ += self->interval_;
        self->scheduleNext();
        self->tick_();
    });
    mainQueue().asyncAfter(nextFire_ - mainQueue().now(), pending_);
}

}  // namespace zuvo::dispatch
