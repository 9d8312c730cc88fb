#pragma once

#include "Packages/Tech/ZuvoHlsTech/Model/HlsTechQuality.h"

#include <vector>

namespace zuvo {

/// The fall-back order of the HLS engine's qualities: around a failing quality, alternately one
/// step down in bandwidth and one step up, each failed quality leaving the list. When the side
/// whose turn it is has nothing left, the other side is taken, so the list runs out only when
/// no untried quality is left.
struct QualityIterator {
    /// Sorted by bandwidth ascending, equal bandwidths by picture area ascending, then as given.
    std::vector<HlsTechQualityPtr> qualities;
    int counterIndex = 0;

    explicit QualityIterator(std::vector<HlsTechQualityPtr> qualities);

    /// The quality to try after `failed`, or null when there is none (also when `failed` is not
    /// in the list, which then stays as it is). An automatic quality just below `failed` is
    /// dropped first without counting.
    HlsTechQualityPtr next(const HlsTechQuality& after);
};

}  // namespace zuvo
