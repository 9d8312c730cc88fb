#pragma once

#include "Packages/Tech/ZuvoTech/TechQuality.h"
#include "Core/ZuvoFoundation/Geometry/Size.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zuvo {

/// One playable quality of the content, as shown to hosts and plugins.
class PlayerQualityRecord {
public:
    virtual ~PlayerQualityRecord() = default;
    virtual std::string id() const = 0;
    virtual Size resolution() const = 0;
    virtual std::int64_t bandwidth() const = 0;
};

/// The quality record the player publishes: one engine quality. Equal when the ids are equal.
class ContentQuality final : public PlayerQualityRecord {
public:
    explicit ContentQuality(TechQualityPtr quality) : quality(std::move(quality)) {}

    std::string id() const override { return quality->id(); }
    Size resolution() const override { return quality->resolution(); }
    std::int64_t bandwidth() const override { return quality->bandwidth(); }

    friend bool operator==(const ContentQuality& a, const ContentQuality& b) { return a.id() == b.id(); }

    TechQualityPtr quality;
};

using PlayerQualityRecordPtr = std::shared_ptr<const PlayerQualityRecord>;

}  // namespace zuvo
