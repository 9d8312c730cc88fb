/*
 * Bounds a seek position by comparing truncated milliseconds, while a position within the bounds
 * is returned in its unrounded seconds.
 */
#include "Packages/Tech/ZuvoTech/HandleSeekTime.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

std::optional<std::int64_t> truncatedMilliseconds(double seconds) {
    double ms = std::trunc(seconds * 1000);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(ms) || ms >= 9223372036854775808.0 || ms < -9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(ms);
}

double handleSeekTime(double time, double duration, bool canOverflow) {
    auto tm = truncatedMilliseconds(time);
    if (!tm || *tm <= 0) return 0;
    auto dm = truncatedMilliseconds(duration);
    if (!dm) return time;
    if (canOverflow) return *tm > *dm ? 0 : time;
    // A duration of 0 pins each position to 0; max() keeps a negative duration from being
    // returned.
    return *tm < *dm ? time : std::max(duration, 0.0);
}

}  // namespace zuvo
