#pragma once

#include <chrono>

namespace zuvo {

/// When a load of the master must be over: the transfer, the parse and the building of the
/// records together, so that a huge master cannot keep the caller waiting past its time-out.
class HlsLoadDeadline {
public:
    using Clock = std::chrono::steady_clock;

    static HlsLoadDeadline never() { return HlsLoadDeadline(Clock::time_point::max()); }
    /// `seconds` from now; a time past what the clock can count (or none, NaN) is never.
    static HlsLoadDeadline after(double seconds) {
        if (!(seconds < 1e9)) return never();
        return HlsLoadDeadline(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(seconds)));
    }

    bool hasPassed() const { return at_ != Clock::time_point::max() && Clock::now() >= at_; }

private:
    explicit HlsLoadDeadline(Clock::time_point at) : at_(at) {}
    Clock::time_point at_;
};

}  // namespace zuvo
