/*
 * Reads segments by checked index and sums their durations.
 */
#include "Packages/M3U8Handler/Model/M3U8MediaPlaylist.h"

namespace zuvo {

std::shared_ptr<M3U8MediaSegment> M3U8MediaPlaylist::getSegment(std::int64_t index) const {
    // Checked while signed, since -1 cast to `std::size_t` would be huge.
    if (index < 0 || index >= getSegmentCount()) return nullptr;
    return segments[static_cast<std::size_t>(index)];
}

float M3U8MediaPlaylist::duration() const {
    float total = 0;
    for (const auto& segment : segments) total += segment->duration.value_or(0);
    return total;
}

}  // namespace zuvo
