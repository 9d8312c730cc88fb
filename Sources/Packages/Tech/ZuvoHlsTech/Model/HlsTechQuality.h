#pragma once

#include "Packages/Tech/ZuvoTech/TechQuality.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zuvo {

class HlsAsset;

/// One quality of an HLS stream with the asset that plays it.
class HlsTechQuality final : public TechQuality {
public:
    HlsTechQuality(std::string id, Size resolution, std::int64_t bandwidth, std::shared_ptr<HlsAsset> hlsAsset)
        : id_(std::move(id)), resolution_(resolution), bandwidth_(bandwidth), hlsAsset_(std::move(hlsAsset)) {}

    std::string id() const override { return id_; }
    Size resolution() const override { return resolution_; }
    std::int64_t bandwidth() const override { return bandwidth_; }
    const std::shared_ptr<HlsAsset>& hlsAsset() const { return hlsAsset_; }

    /// The master playlist's own record: size 0x0 and bandwidth 0.
    bool isAutomatic() const { return resolution_.width == 0 && resolution_.height == 0 && bandwidth_ == 0; }

    /// "HlsTechQuality(id: ID, resolution: (W, H), bandwidth: B, url: URL)".
    std::string description() const;

private:
    std::string id_;
    Size resolution_;
    std::int64_t bandwidth_;
    std::shared_ptr<HlsAsset> hlsAsset_;
};

using HlsTechQualityPtr = std::shared_ptr<const HlsTechQuality>;

/// A size as "(W, H)" with decimal fractions: "(1280.0, 720.0)".
std::string sizeText(Size size);

}  // namespace zuvo
