#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

namespace zuvo::soak {

/// The storm's recent history: commands, player states and the kit's log lines, newest last,
/// for the report of a failure. Any thread may write and print.
class SoakJournal {
public:
    explicit SoakJournal(std::size_t capacity) : capacity_(capacity) {}

    /// Stamps `line` with `seconds` since the storm began.
    void add(double seconds, std::string line);
    void print(std::FILE* out) const;
    /// Also writes each line to `out` as it is added (null: not).
    void echoTo(std::FILE* out) { echo_ = out; }

private:
    std::size_t capacity_;
    std::FILE* echo_ = nullptr;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace zuvo::soak
