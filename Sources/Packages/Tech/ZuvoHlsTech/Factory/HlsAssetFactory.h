#pragma once

#include "Packages/Tech/ZuvoHlsTech/Loader/HlsQualityRecord.h"
#include "Packages/Tech/ZuvoHlsTech/Model/HlsTechQuality.h"

#include <vector>

namespace zuvo {

/// Builds the HLS engine's qualities from the content loader's records.
class HlsAssetFactory {
public:
    /// One quality per record, in the same order, each with a fresh id. A variant plays its own
    /// media playlist URL; the automatic record plays the master from memory: its asset URL
    /// carries the custom scheme, and a `HlsAssetMasterResourseLoader` with the record's bytes
    /// answers the media player's requests for it (on the layer's worker queue).
    static std::vector<HlsTechQualityPtr> create(const std::vector<HlsQualityRecord>& records);

    static std::shared_ptr<HlsAsset> asset(const HlsQualityRecord::RecordType& type);
};

}  // namespace zuvo
