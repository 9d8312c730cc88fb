/*
 * Renders a quality and its size as text for the log lines, joining the stored fields with the
 * address of the asset.
 */
#include "Packages/Tech/ZuvoHlsTech/Model/HlsTechQuality.h"

#include "Core/ZuvoFoundation/Extensions/NumberDescription.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"

namespace zuvo {

std::string sizeText(Size size) { return "(" + describeNumber(size.width) + ", " + describeNumber(size.height) + ")"; }

std::string HlsTechQuality::description() const {
    // A quality may lack an asset; the text then shows "nil" instead of an address.
    std::string url = hlsAsset_ ? hlsAsset_->url().absoluteString() : std::string("nil");
    return "HlsTechQuality(id: " + id_ + ", resolution: " + sizeText(resolution_) +
           ", bandwidth: " + std::to_string(bandwidth_) + ", url: " + url + ")";
}

}  // namespace zuvo
