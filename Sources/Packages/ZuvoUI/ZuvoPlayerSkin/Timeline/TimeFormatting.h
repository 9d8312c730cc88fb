#pragma once

#include <string>

namespace zuvo {

/// `seconds` as a clock text whose shape follows `base` (the item's duration): "1:03:07" when
/// the base reaches an hour, "3:07" when it reaches a minute, "0:07" under a minute or when
/// the base is not finite. Hours of `seconds` are not shown under an hour's base; a time that
/// is not finite reads as zero.
std::string secondsToHoursMinutesSeconds(double seconds, double withFormattingBasedOn);

/// The decimal text of `n`, with a "0" in front when n is 9 or less ("07", "00", "42").
std::string leadingZero(long long n);

}  // namespace zuvo
