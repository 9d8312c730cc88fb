/*
 * Holds the newest stamped lines in a queue under one mutex, which the printer waits for only a
 * limited time.
 */
#include "SoakJournal.h"

#include <chrono>
#include <thread>

namespace zuvo::soak {

void SoakJournal::add(double seconds, std::string line) {
    char stamp[24];
    std::snprintf(stamp, sizeof stamp, "%9.3f ", seconds);
    std::lock_guard lock(mutex_);
    lines_.push_back(stamp + std::move(line));
    if (echo_) std::fprintf(echo_, "%s\n", lines_.back().c_str());
    if (lines_.size() > capacity_) lines_.pop_front();
}

void SoakJournal::print(std::FILE* out) const {
    // A writer that never returns must not keep the watchdog from reporting.
    std::unique_lock lock(mutex_, std::defer_lock);
    // A hundred tries with 10 ms sleeps give up after about a second.
    for (int tries = 0; tries < 100 && !lock.try_lock(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!lock.owns_lock()) {
        std::fprintf(out, "(the journal stays locked)\n");
        return;
    }
    for (const auto& line : lines_) std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
}

}  // namespace zuvo::soak
