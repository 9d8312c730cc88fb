/*
 * Builds the version record from two separate bundle lookups, so one field can be real while the
 * other is defaulted.
 */
#include "Public/ZuvoPlayer/ZuvoPlayerVersion.h"

namespace zuvo {

ZuvoPlayerVersion ZuvoPlayerVersion::from(const Bundle& bundle) {
    return ZuvoPlayerVersion{bundle.infoString("CFBundleShortVersionString").value_or("1.0.0"),
                             bundle.infoString("CFBundleVersion").value_or("1")};
}

}  // namespace zuvo
