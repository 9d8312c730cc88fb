/*
 * Reduces a quality record or case to a video quality class and hands it, with the mapper's
 * language, to the naming policy for the wording.
 */
#include "Public/Mapper/DefaultQualityTitleMapper.h"

namespace zuvo {

std::optional<std::string> DefaultQualityTitleMapper::map(const PlayerQualityRecord& quality) const {
    const Size resolution = quality.resolution();
    const VideoQuality videoQuality = resolution == Size{0, 0} ? VideoQuality::quality(quality.bandwidth())
                                                               : VideoQuality::quality(resolution);
    return namingPolicy.createTitle(videoQuality, localeLanguage);
}

std::optional<std::string> DefaultQualityTitleMapper::map(VideoQuality quality) const {
    // Classing by the case's resolution means that cases with the same resolution share one title.
    return namingPolicy.createTitle(VideoQuality::quality(quality.resolution()), localeLanguage);
}

}  // namespace zuvo
