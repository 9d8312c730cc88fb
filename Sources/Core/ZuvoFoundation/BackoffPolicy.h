#pragma once

#include <algorithm>
#include <chrono>

namespace zuvo {

/// The pauses between the attempts of a retry loop: `first` before the first retry, doubling
/// before each further one, never longer than `longest`.
class BackoffPolicy {
public:
    using Duration = std::chrono::nanoseconds;

    constexpr BackoffPolicy(Duration first, Duration longest) : first_(first), longest_(longest) {}

    /// The pause before retry number `retry` (1 for the first); none before the first attempt
    /// (`retry` 0 or less).
    constexpr Duration pause(int retry) const {
        if (retry <= 0) return Duration::zero();
        Duration pause = std::min(first_, longest_);
        for (int doubled = 1; doubled < retry && pause > Duration::zero() && pause < longest_; ++doubled) {
            pause = pause > longest_ / 2 ? longest_ : pause * 2;
        }
        return pause;
    }
    /// `pause(retry)` in seconds.
    constexpr double pauseSeconds(int retry) const {
        return std::chrono::duration<double>(pause(retry)).count();
    }

    constexpr Duration first() const { return first_; }
    constexpr Duration longest() const { return longest_; }

private:
    Duration first_;
    Duration longest_;
};

}  // namespace zuvo
