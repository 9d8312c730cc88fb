/*
 * Prefers the carried error's text; an assetStatus holding null falls back to the base text.
 */
#include "Packages/Tech/ZuvoTech/TechError.h"

namespace zuvo {

std::string TechError::localizedDescription() const {
    if (auto status = get<AssetStatus>(); status && status->error) return status->error->localizedDescription();
    return Error::localizedDescription();
}

}  // namespace zuvo
