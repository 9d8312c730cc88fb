/*
 * Keeps log lines in memory for tests to compare, with a mutex because the logger writes them on a
 * thread other than the test's.
 */
#pragma once

#include "Core/ZuvoLogger/LogDestination.h"

#include <mutex>
#include <string>
#include <vector>

namespace zuvo::test {

/// A destination that keeps the lines it is given.
class CapturingDestination final : public LogDestination {
public:
    using LogDestination::LogDestination;

    void process(const std::string& line, LogLevel) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }
    // Returns a copy made under the lock, so callers can walk through it while more lines arrive.
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace zuvo::test
