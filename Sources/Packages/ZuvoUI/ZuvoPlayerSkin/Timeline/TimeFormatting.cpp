/*
 * Splits a time into hours, minutes and seconds and joins them in the shape that the base calls
 * for.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/TimeFormatting.h"

#include <cmath>
#include <limits>

namespace zuvo {
namespace {

/// Truncated towards zero; values beyond the integer range are held at its ends.
long long truncated(double value) {
    // Kept below the largest long long, about 9.22e18, because casting a double outside the range
    // is undefined. NaN passes both tests, so callers check for finite values first.
    constexpr double limit = 9.0e18;
    if (value >= limit) return static_cast<long long>(limit);
    if (value <= -limit) return -static_cast<long long>(limit);
    return static_cast<long long>(value);
}

std::string prefix(long long hours, long long minutes, double base) {
    if (!std::isfinite(base)) return "0:";
    long long b = truncated(base);
    if (b >= 3600) return std::to_string(hours) + ":" + leadingZero(minutes) + ":";
    if (b < 60) return "0:";
    return std::to_string(minutes) + ":";
}

}  // namespace

std::string secondsToHoursMinutesSeconds(double seconds, double withFormattingBasedOn) {
    long long n = std::isfinite(seconds) ? truncated(seconds) : 0;
    // For 3787 this gives 1, 63 - 60 = 3 and 7: "1:03:07" with a base of 7200, "3:07" with a base
    // of 600.
    long long hours = n / 3600, minutes = n / 60 - 60 * hours, rest = n % 60;
    return prefix(hours, minutes, withFormattingBasedOn) + leadingZero(rest);
}

std::string leadingZero(long long n) { return n > 9 ? std::to_string(n) : "0" + std::to_string(n); }

}  // namespace zuvo
