#pragma once

#include "Internal/Model/VideoQuality.h"
#include "Internal/Model/VideoQualityTitleFormat.h"
#include "Public/Mapper/QualityTitleMapper.h"

namespace zuvo {

/// Titles a quality by its class: by area, or by bandwidth when the resolution is 0 x 0,
/// named in the policy's format. Always gives a title.
class DefaultQualityTitleMapper final : public QualityTitleMapper {
public:
    DefaultQualityTitleMapper(VideoQualityTitleFormat policy, std::optional<PlayerLocale> localeLanguage)
        : namingPolicy(policy), localeLanguage(localeLanguage) {}

    std::optional<std::string> map(const PlayerQualityRecord& quality) const override;
    /// The title of the class of that case's resolution (so `unknown` and `auto` give the
    /// `auto` title).
    std::optional<std::string> map(VideoQuality quality) const;

    VideoQualityTitleFormat namingPolicy;
    std::optional<PlayerLocale> localeLanguage;
};

}  // namespace zuvo
