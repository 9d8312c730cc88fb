#pragma once

#include "Core/Dispatch/WorkItem.h"

#include <functional>
#include <memory>

namespace zuvo::dispatch {

/// A timer on the main queue that fires every `interval` seconds, on the main loop's clock,
/// until it is cancelled or destroyed. Ticks are scheduled from the planned fire times, so
/// they do not drift with the time the work takes. Intervals below a millisecond are raised to
/// one.
class RepeatingTimer : public std::enable_shared_from_this<RepeatingTimer> {
public:
    static std::shared_ptr<RepeatingTimer> schedule(double interval, std::function<void()> tick);
    ~RepeatingTimer();

    void cancel();
    bool isCancelled() const { return cancelled_; }
    double interval() const { return interval_; }

    RepeatingTimer(double interval, std::function<void()> tick);

private:
    void scheduleNext();

    double interval_;
    std::function<void()> tick_;
    double nextFire_ = 0;
    bool cancelled_ = false;
    WorkItemPtr pending_;
};

}  // namespace zuvo::dispatch
