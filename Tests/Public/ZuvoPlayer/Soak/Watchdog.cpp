/*
 * Detects a stuck main loop by comparing the time of the last timer beat with the clock on a
 * separate thread. The beat travels through an atomic, so the check needs no lock from the main
 * thread; the mutex and condition variable serve shutdown alone.
 */
#include "Watchdog.h"

#include "ThreadDump.h"

#include <cstdio>
#include <cstdlib>
#include <future>

namespace zuvo::soak {

// The start time counts as the first beat, so a loop that never runs is caught too.
Watchdog::Watchdog(double stallSeconds, std::function<void(double)> report)
    : stallSeconds_(stallSeconds), report_(std::move(report)), lastBeat_(Clock::now().time_since_epoch().count()) {
    prepareThreadDump();
    timer_ = dispatch::RepeatingTimer::schedule(beatInterval, [this] {
        lastBeat_ = Clock::now().time_since_epoch().count();
    });
    thread_ = std::thread([this] { watch(); });
}

Watchdog::~Watchdog() {
    timer_->cancel();
    {
        // Setting the flag under the mutex keeps the watching thread from missing the wake-up
        // between its test and its sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

double Watchdog::secondsSinceBeat() const {
    auto last = Clock::time_point(Clock::duration(lastBeat_.load()));
    return std::chrono::duration<double>(Clock::now() - last).count();
}

void Watchdog::watch() {
    std::unique_lock lock(mutex_);
    // A false result means 250 ms passed without a stop request, so the beat is checked; true ends
    // the thread.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
        double stalled = secondsSinceBeat();
        if (stalled < stallSeconds_) continue;
        std::fprintf(stderr, "\nzuvo-soak: DEADLOCK: the main loop made no progress for %.1f s\n", stalled);
        report_(stalled);
        printThreads();
        std::abort();
    }
}

void freezeThisThread() {
    std::promise<void> never;
    never.get_future().wait();
    std::abort();
}

}  // namespace zuvo::soak
