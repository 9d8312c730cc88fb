#pragma once

#include "Core/Bundle/Bundle.h"

#include <string>

namespace zuvo {

/// The kit's version record (`ZuvoPlayer::Version`), read from the kit bundle's information:
/// "CFBundleShortVersionString" (default "1.0.0") and "CFBundleVersion" (default "1"); each
/// default applies by itself when its key is missing or not a string.
struct ZuvoPlayerVersion {
    std::string version;
    std::string build;

    static ZuvoPlayerVersion from(const Bundle& bundle);
    /// The kit's own version.
    static ZuvoPlayerVersion current() { return from(*Bundle::kit()); }

    friend bool operator==(const ZuvoPlayerVersion&, const ZuvoPlayerVersion&) = default;
};

}  // namespace zuvo
