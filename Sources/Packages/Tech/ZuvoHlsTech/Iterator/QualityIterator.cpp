/*
 * Picks the quality to try after one fails, from a sorted list that shrinks with each failure.
 * With bandwidths 1, 2, 3 and 4, if 3 fails and then each pick fails too, next returns 2, 4, 1 and
 * finally null.
 */
#include "Packages/Tech/ZuvoHlsTech/Iterator/QualityIterator.h"

#include <algorithm>

namespace zuvo {

QualityIterator::QualityIterator(std::vector<HlsTechQualityPtr> list) : qualities(std::move(list)) {
    // The stable second sort keeps this order among equal bandwidths, so the two cannot be
    // swapped.
    std::stable_sort(qualities.begin(), qualities.end(),
                     [](const auto& a, const auto& b) { return a->resolution() < b->resolution(); });
    std::stable_sort(qualities.begin(), qualities.end(),
                     [](const auto& a, const auto& b) { return a->bandwidth() < b->bandwidth(); });
}

HlsTechQualityPtr QualityIterator::next(const HlsTechQuality& after) {
    auto found = std::find_if(qualities.rbegin(), qualities.rend(), [&](const auto& q) { return q->id() == after.id(); });
    if (found == qualities.rend()) return nullptr;
    auto index = static_cast<std::ptrdiff_t>(std::distance(found, qualities.rend()) - 1);
    auto valid = [this](std::ptrdiff_t i) { return i >= 0 && i < static_cast<std::ptrdiff_t>(qualities.size()); };
    std::ptrdiff_t below = index - 1;
    if (valid(below) && qualities[below]->isAutomatic()) {
        // Erasing shifts the failed quality down one place, so its index is searched again.
        qualities.erase(qualities.begin() + below);
        return next(after);
    }
    std::ptrdiff_t above = index + 1;
    bool downFirst = counterIndex % 2 == 0;
    std::ptrdiff_t chosen = downFirst ? (valid(below) ? below : above) : (valid(above) ? above : below);
    HlsTechQualityPtr result = valid(chosen) ? qualities[chosen] : nullptr;
    // Comes after result is taken, because chosen indexes the list before this erase.
    qualities.erase(qualities.begin() + index);
    ++counterIndex;
    return result;
}

}  // namespace zuvo
