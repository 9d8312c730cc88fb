#include "Core/Dispatch/RunLoop.h"

#include "Core/Dispatch/MainQueue.h"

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
    // 10 ms at a time so that a `done()` condition set by another thread is seen promptly.
    double wait = untilTime - now();
    double due = earliestDue();
    if (due >= 0 && due - now() < wait) wait = due - now();
    if (wait > 0.01) wait = 0.01;
    if (wait <= 0) return;
    std::unique_lock lock(mutex_);
    if (stopped_) return;
    wake_.wait_for(lock, std::chrono::duration<double>(wait));
}

}  // namespace zuvo::dispatch
