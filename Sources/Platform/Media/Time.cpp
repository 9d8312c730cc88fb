/*
 * Implements media times as exact fractions, using doubles only to convert from or to seconds and
 * where a sum's timescale would not fit. The kind is checked before any arithmetic, since special
 * times carry no number.
 */
#include "Platform/Media/Time.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace zuvo::media {

namespace {
// A 64-bit value times a 32-bit timescale can need more than 64 bits.
__extension__ using Wide = __int128;
}  // namespace

Time::Time(std::int64_t value, std::int32_t timescale) : value_(value), timescale_(timescale) {
    kind_ = timescale > 0 ? Kind::numeric : Kind::invalid;
    // A zero or negative timescale gives the invalid time, with its fields reset to the defaults.
    if (kind_ == Kind::invalid) value_ = 0, timescale_ = 0;
}

Time Time::indefinite() {
    Time t;
    t.kind_ = Kind::indefinite;
    return t;
}

Time Time::fromSeconds(double seconds, std::int32_t preferredTimescale) {
    if (!std::isfinite(seconds) || preferredTimescale <= 0) return invalid();
    double ticks = std::round(seconds * preferredTimescale);
    // Keeps the cast below in range, as the 64-bit limit is about 9.22e18.
    if (std::fabs(ticks) >= 9.2e18) return invalid();
    return Time(static_cast<std::int64_t>(ticks), preferredTimescale);
}

double Time::seconds() const {
    if (!isNumeric()) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(value_) / timescale_;
}

bool operator==(const Time& a, const Time& b) {
    if (a.kind_ != b.kind_) return false;
    if (!a.isNumeric()) return true;
    if (a.timescale_ == b.timescale_) return a.value_ == b.value_;
    // Cross-multiplying avoids division: 1/2 equals 500/1000 because 1 * 1000 = 500 * 2.
    return static_cast<Wide>(a.value_) * b.timescale_ == static_cast<Wide>(b.value_) * a.timescale_;
}

bool operator<(const Time& a, const Time& b) {
    if (a.isNumeric() && b.isNumeric()) {
        return static_cast<Wide>(a.value_) * b.timescale_ < static_cast<Wide>(b.value_) * a.timescale_;
    }
    // Numeric times first, then indefinite, then invalid.
    auto rank = [](const Time& t) { return t.isNumeric() ? 0 : t.isIndefinite() ? 1 : 2; };
    return rank(a) < rank(b);
}

std::string Time::description() const {
    if (isIndefinite()) return "indefinite";
    if (!isValid()) return "invalid";
    return std::to_string(value_) + "/" + std::to_string(timescale_);
}

Time TimeRange::end() const {
    if (!start.isNumeric() || !duration.isNumeric()) {
        // A numeric start with an indefinite duration has an indefinite end; other special
        // combinations are invalid.
        return start.isNumeric() && duration.isIndefinite() ? Time::indefinite() : Time::invalid();
    }
    std::int64_t scale = std::lcm<std::int64_t>(start.timescale(), duration.timescale());
    // The common timescale no longer fits 32 bits, so the sum is rounded to microseconds.
    if (scale > std::numeric_limits<std::int32_t>::max()) {
        return Time::fromSeconds(start.seconds() + duration.seconds(), 1000000);
    }
    // For 1/2 + 1/3 the scale is 6 and the value 1 * 3 + 1 * 2 = 5, giving 5/6.
    std::int64_t value = start.value() * (scale / start.timescale()) + duration.value() * (scale / duration.timescale());
    return Time(value, static_cast<std::int32_t>(scale));
}

}  // namespace zuvo::media
