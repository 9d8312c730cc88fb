#pragma once

#include "Packages/Player/PlayerQualityRecord.h"

#include <optional>
#include <string>

namespace zuvo {

/// Names a quality for the settings menu; no title leaves the quality out of the menu.
class QualityTitleMapper {
public:
    virtual ~QualityTitleMapper() = default;
    virtual std::optional<std::string> map(const PlayerQualityRecord& quality) const = 0;
};

}  // namespace zuvo
