/*
 * Gives the picture size an id of its own, so two calls with one size differ in id.
 */
#include "Packages/Tech/ZuvoTech/MP4TechQuality.h"

#include "Core/ZuvoFoundation/Extensions/UUID.h"

namespace zuvo {

std::shared_ptr<const MP4TechQuality> MP4TechQuality::create(Size resolution) {
    return std::make_shared<const MP4TechQuality>(makeUUIDString(), 0, resolution);
}

}  // namespace zuvo
