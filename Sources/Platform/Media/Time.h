#pragma once

#include <cstdint>
#include <string>

namespace zuvo::media {

/// A media time: a rational number of seconds (`value` / `timescale`), or one of the special
/// times "invalid" and "indefinite" (the duration of live content). Engines convert through
/// seconds with timescale 1000.
class Time {
public:
    /// The invalid time.
    Time() = default;
    Time(std::int64_t value, std::int32_t timescale);

    static Time zero() { return Time(0, 1); }
    static Time invalid() { return Time(); }
    static Time indefinite();
    /// `seconds` rounded to the nearest tick of `preferredTimescale`; a non-finite or
    /// unrepresentable number gives the invalid time.
    static Time fromSeconds(double seconds, std::int32_t preferredTimescale = 1000);

    std::int64_t value() const { return value_; }
    std::int32_t timescale() const { return timescale_; }

    bool isValid() const { return kind_ != Kind::invalid; }
    bool isIndefinite() const { return kind_ == Kind::indefinite; }
    /// A valid, finite time.
    bool isNumeric() const { return kind_ == Kind::numeric; }

    /// The time in seconds; NaN for invalid and indefinite times.
    double seconds() const;

    /// Numeric times compare by value; special times equal only themselves and order after
    /// every numeric time.
    friend bool operator==(const Time& a, const Time& b);
    friend bool operator<(const Time& a, const Time& b);
    friend bool operator>(const Time& a, const Time& b) { return b < a; }
    friend bool operator<=(const Time& a, const Time& b) { return !(b < a); }
    friend bool operator>=(const Time& a, const Time& b) { return !(a < b); }

    std::string description() const;

private:
    enum class Kind { invalid, numeric, indefinite };

    std::int64_t value_ = 0;
    std::int32_t timescale_ = 0;
    Kind kind_ = Kind::invalid;
};

/// A stretch of media time: start and duration.
struct TimeRange {
    Time start;
    Time duration;

    Time end() const;

    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

}  // namespace zuvo::media
