#pragma once

#include "Core/ZuvoFoundation/Error.h"
#include "Platform/Media/AssetTrack.h"
#include "Platform/Media/MetadataItem.h"
#include "Platform/Media/Time.h"

#include <map>
#include <string>
#include <vector>

namespace zuvo::media {

/// What a backend learnt about an asset in one load: the answer to every key at once.
struct AssetDescription {
    bool playable = false;
    /// Indefinite for live content.
    Time duration;
    std::vector<MetadataItem> commonMetadata;
    std::vector<AssetTrack> tracks;
    /// Set when the load failed as a whole: every key being loaded fails with it.
    ErrorPtr error;
    /// Failures of single keys ("commonMetadata" -> error) while the others loaded.
    std::map<std::string, ErrorPtr> keyErrors;
};

}  // namespace zuvo::media
