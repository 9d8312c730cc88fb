#pragma once

#include "Packages/Tech/ZuvoTech/TechQuality.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zuvo {

/// The one quality of an MP4 file: a fresh id, bandwidth 0 and the picture size of its first
/// video track.
class MP4TechQuality final : public TechQuality {
public:
    MP4TechQuality(std::string id, std::int64_t bandwidth, Size resolution)
        : id_(std::move(id)), bandwidth_(bandwidth), resolution_(resolution) {}

    /// A quality with a fresh random UUID as its id, bandwidth 0 and `resolution`.
    static std::shared_ptr<const MP4TechQuality> create(Size resolution);

    std::string id() const override { return id_; }
    std::int64_t bandwidth() const override { return bandwidth_; }
    Size resolution() const override { return resolution_; }

private:
    std::string id_;
    std::int64_t bandwidth_;
    Size resolution_;
};

}  // namespace zuvo
