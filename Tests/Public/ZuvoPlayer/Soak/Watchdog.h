#pragma once

#include "Core/Dispatch/RepeatingTimer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zuvo::soak {

/// Aborts the process when the main loop stops making progress. A timer on the main queue
/// beats every `beatInterval`; a thread of its own checks the last beat, and once none came
/// for `stallSeconds` it calls `report` (on that thread, with the main thread stuck: it must
/// not wait for the main queue), prints every thread's stack and aborts.
class Watchdog {
public:
    /// On the main thread, with the main loop installed.
    Watchdog(double stallSeconds, std::function<void(double stalledFor)> report);
    ~Watchdog();

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    static constexpr double beatInterval = 0.2;

private:
    using Clock = std::chrono::steady_clock;

    void watch();
    double secondsSinceBeat() const;

    double stallSeconds_;
    std::function<void(double)> report_;
    std::atomic<Clock::rep> lastBeat_;
    std::shared_ptr<dispatch::RepeatingTimer> timer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

/// Blocks the calling thread for good: a deadlock on demand, for checking the watchdog.
[[noreturn]] void freezeThisThread();

}  // namespace zuvo::soak
