/*
 * Supplies each error's case name and its readable text.
 */
#include "Packages/Tech/ZuvoTech/TechError.h"

namespace zuvo {

std::string TechError::caseName() const {
    // Indexed by the variant's position, so the order must match the alternatives of `Storage`.
    static const char* const names[] = {"assetStatus", "playlistEmpty", "qualityNotExists", "allQualitiesEndedWithError",
                                        "loopDuration"};
    return names[value_.index()];
}

std::string TechError::localizedDescription() const {
    if (auto status = get<AssetStatus>(); status && status->error) return status->error->localizedDescription();
    return Error::localizedDescription();
}

}  // namespace zuvo
