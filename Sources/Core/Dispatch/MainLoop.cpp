#include "Core/Dispatch/MainLoop.h"

namespace zuvo::dispatch {

MainLoop::MainLoop() = default;

void MainLoop::post(WorkItemPtr item, double delaySeconds) {
    {
        std::lock_guard lock(mutex_);
        double due = now() + (delaySeconds > 0 ? delaySeconds : 0);
        entries_.push(Entry{due, nextSequence_++, std::move(item)});
    }
    wake_.notify_all();
}

bool MainLoop::isLoopThread() const {
    std::lock_guard lock(mutex_);
    return loopThread_ == std::this_thread::get_id();
}

void MainLoop::adoptCurrentThread() {
    std::lock_guard lock(mutex_);
    loopThread_ = std::this_thread::get_id();
}

bool MainLoop::popDue(double time, Entry& out) {
    // `out` may hold the last reference to the previous item, whose release can post work
    // (an engine hands its audio session back on the main queue): never release it under the lock.
    out.item.reset();
    std::lock_guard lock(mutex_);
    if (entries_.empty() || entries_.top().due > time) return false;
    out = entries_.top();
    entries_.pop();
    return true;
}

double MainLoop::earliestDue() const {
    std::lock_guard lock(mutex_);
    return earliestDueLocked();
}

std::size_t MainLoop::runDue(double time) {
    std::size_t count = 0;
    Entry entry;
    while (popDue(time, entry)) {
        entry.item->perform();
        ++count;
    }
    return count;
}

bool MainLoop::hasWork() const {
    std::lock_guard lock(mutex_);
    return !entries_.empty();
}

}  // namespace zuvo::dispatch
