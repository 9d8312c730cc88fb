#pragma once

#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleRecord.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zuvo {

/// Finds the cue on screen at a time: the first record in list order whose start <= t < end.
/// When the cues follow one another (each starts no earlier than every cue before it ends, as
/// in almost every file) a binary search over the starts finds it; otherwise the records are
/// searched in order.
class SubtitleCueIndex {
public:
    SubtitleCueIndex() = default;
    explicit SubtitleCueIndex(const std::vector<SubtitleRecord>& records);

    /// The position of the cue in `records` (the list the index was built from).
    std::optional<std::size_t> find(const std::vector<SubtitleRecord>& records, double time) const;

    bool isSequential() const { return sequential_; }

private:
    bool sequential_ = true;
    std::vector<double> starts_;
};

}  // namespace zuvo
