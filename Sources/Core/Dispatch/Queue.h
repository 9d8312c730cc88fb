#pragma once

#include <functional>

namespace zuvo::dispatch {

/// Something that runs blocks one after another on a thread of its own choosing:
/// the main queue, or a serial worker queue. Used as the scheduler of `receiveOn`.
class Queue {
public:
    virtual ~Queue() = default;

    /// Schedules the block; never runs it inside this call.
    virtual void async(std::function<void()> block) = 0;

    /// True when the calling thread is the one this queue runs its blocks on.
    virtual bool isCurrent() const = 0;
};

}  // namespace zuvo::dispatch
