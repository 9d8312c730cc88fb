#pragma once

#include <cstdint>
#include <optional>

namespace zuvo {

/// Clamps a requested seek position `time`
/// (seconds) against the duration `duration`, compared in whole milliseconds (truncated):
/// at or below 0 gives 0; with `canOverflow` a position past the end wraps to 0, otherwise it is
/// pinned to the duration (a position at the end too). A position that is not a finite number
/// gives 0; a duration that is not, or that does not fit, leaves a non-negative position as it is.
double handleSeekTime(double time, double duration, bool canOverflow);

/// `seconds` x 1000 truncated toward zero, or absent when that is no finite 64-bit number.
std::optional<std::int64_t> truncatedMilliseconds(double seconds);

}  // namespace zuvo
