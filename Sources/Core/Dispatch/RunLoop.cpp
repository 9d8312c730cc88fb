#include "Core/Dispatch/RunLoop.h"

#include "Core/Dispatch/MainQueue.h"

#include <algorithm>

namespace zuvo::dispatch {

RunLoop::RunLoop() : origin_(std::chrono::steady_clock::now()) {}

std::shared_ptr<RunLoop> RunLoop::installed() { return std::dynamic_pointer_cast<RunLoop>(MainQueue::loop()); }

double RunLoop::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

void RunLoop::run() {
    stopped_ = false;
    while (!stopped_) {
        runPending();
        waitForWork(now() + 3600);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

std::size_t RunLoop::runPending() {
    // Items that fall due while earlier ones run are run too, so check the clock each time.
    std::size_t count = 0;
    Entry entry;
    while (popDue(now(), entry)) {
        entry.item->perform();
        ++count;
    }
    return count;
}

void RunLoop::runFor(double seconds) {
    double end = now() + seconds;
    while (now() < end) {
        runPending();
        waitForWork(end);
    }
    runPending();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    double end = now() + timeoutSeconds;
    while (!done()) {
        Entry entry;
        if (popDue(now(), entry)) {
            entry.item->perform();
            continue;
        }
        if (now() >= end) return done();
        waitForWork(end);
    }
    return true;
}

void RunLoop::waitForWork(double untilTime) {
    // Sleep until the earliest entry falls due, a new post arrives, or `untilTime`; at most
    // 10 ms at a time so that a `done()` condition set by another thread is seen promptly. The
    // entries are read under the lock that the wait releases: a post made between reading them
    // and sleeping would otherwise find nobody to wake and wait out the 10 ms.
    std::unique_lock lock(mutex_);
    if (stopped_) return;
    double wait = std::min(untilTime - now(), 0.01);
    double due = earliestDueLocked();
    if (due >= 0 && due - now() < wait) wait = due - now();
    if (wait <= 0) return;
    const std::uint64_t posted = postedLocked();
    wake_.wait_for(lock, std::chrono::duration<double>(wait), [&] { return stopped_ || postedLocked() != posted; });
}

}  // namespace zuvo::dispatch
