/*
 * Keeps time in an atomic that moves only in advance, and runs due items against it. runUntil
 * waits in real time instead, for work that other threads post.
 */
#include "Core/Dispatch/VirtualRunLoop.h"

#include <chrono>

namespace zuvo::dispatch {

double VirtualRunLoop::now() const { return time_.load(); }

std::size_t VirtualRunLoop::runUntilIdle() { return runDue(now()); }

void VirtualRunLoop::advance(double seconds) {
    // Zero, negative and NaN steps count as 0, so the clock never goes back.
    double end = now() + (seconds > 0 ? seconds : 0);
    runUntilIdle();
    for (;;) {
        double due = earliestDue();
        if (due < 0 || due > end) break;
        // From time 0 with items due at 1 and 3, advance(2) stops at 1 to run the first, then ends
        // at 2. Overdue items run without moving the clock.
        if (due > now()) time_.store(due);
        runUntilIdle();
    }
    time_.store(end);
    runUntilIdle();
}

bool VirtualRunLoop::runUntil(const std::function<bool()>& done, double wallTimeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallTimeoutSeconds);
    while (!done()) {
        if (runUntilIdle() > 0) continue;
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::unique_lock lock(mutex_);
        // The short wait also catches a done() that turns true without a notification.
        wake_.wait_for(lock, std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace zuvo::dispatch
