/*
 * Maps a time to a cue position, choosing the search when the index is built. The constructor
 * copies the starts only while the cues do not overlap; find uses them for a binary search or else
 * scans the records.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleCueIndex.h"

#include <algorithm>

namespace zuvo {

SubtitleCueIndex::SubtitleCueIndex(const std::vector<SubtitleRecord>& records) {
    starts_.reserve(records.size());
    double latestEnd = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& timecode = records[i].timecode;
        // Then only the last cue starting at or before t can hold t: every earlier one ended.
        if (i > 0 && !(timecode.start >= starts_.back() && timecode.start >= latestEnd)) {
            // One overlap is enough: with cues 0–5 and 3–8, time 4 lies in both and the first must
            // win, but a binary search would give the second.
            sequential_ = false;
            starts_.clear();
            return;
        }
        starts_.push_back(timecode.start);
        latestEnd = i == 0 ? timecode.end : std::max(latestEnd, timecode.end);
    }
}

std::optional<std::size_t> SubtitleCueIndex::find(const std::vector<SubtitleRecord>& records, double time) const {
    if (sequential_ && starts_.size() == records.size()) {
        // Finds the first start after the time; the cue before it is the candidate. With starts 0,
        // 5, 10 and time 7 that is position 1, and its end decides whether 7 falls in a gap.
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), time);
        if (after == starts_.begin()) return std::nullopt;
        const auto k = static_cast<std::size_t>(after - starts_.begin()) - 1;
        if (records[k].timecode.start <= time && time < records[k].timecode.end) return k;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& timecode = records[i].timecode;
        if (timecode.start <= time && time < timecode.end) return i;
    }
    return std::nullopt;
}

}  // namespace zuvo
