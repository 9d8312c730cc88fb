/*
 * Supplies a quality for the `loading` state, before the picture size is known; two calls give
 * different ids.
 */
#include "Packages/Tech/ZuvoTech/CommonTechQuality.h"

#include "Core/ZuvoFoundation/Extensions/UUID.h"

namespace zuvo {

std::shared_ptr<const CommonTechQuality> CommonTechQuality::create() {
    return std::make_shared<const CommonTechQuality>(makeUUIDString(), Size{0, 0}, 0);
}

}  // namespace zuvo
