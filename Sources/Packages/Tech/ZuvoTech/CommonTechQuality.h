#pragma once

#include "Packages/Tech/ZuvoTech/TechQuality.h"

namespace zuvo {

/// A plain quality record.
class CommonTechQuality final : public TechQuality {
public:
    CommonTechQuality(std::string id, Size resolution, std::int64_t bandwidth)
        : id_(std::move(id)), resolution_(resolution), bandwidth_(bandwidth) {}

    /// A quality with a fresh random UUID as its id, size 0x0 and bandwidth 0.
    static std::shared_ptr<const CommonTechQuality> create();

    std::string id() const override { return id_; }
    Size resolution() const override { return resolution_; }
    std::int64_t bandwidth() const override { return bandwidth_; }

private:
    std::string id_;
    Size resolution_;
    std::int64_t bandwidth_;
};

}  // namespace zuvo
