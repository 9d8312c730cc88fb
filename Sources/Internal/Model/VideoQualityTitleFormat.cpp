#include "Internal/Model/VideoQualityTitleFormat.h"

#include "Core/ZuvoLocalization/ZuvoLocalization.h"

namespace zuvo {
namespace {

// Per class in case order, per format in case order; nullptr: the localized auto title. The
// "р" after the digits of the first four common titles is the Cyrillic er (U+0440).
constexpr const char* titles[10][4] = {
    {"unknown", "не опознано", "unknown", "unknown"},  // unknown
    {nullptr, "Авто", "Auto", nullptr},  // auto_
    {"4K", "4K", "4K", "4K"},  // ultraHD4k
    {"1440р Ultra HD", "Ultra HD", "Ultra HD", "Ultra HD 1440"},  // ultraHD1440
    {"1080р FHD", "Full HD", "Full HD", "FHD 1080"},  // fullHD
    {"720р HD", "HD", "HD", "HD 720"},  // HD
    {"480р", "Высокое", "SD", "SD 480"},  // SD
    {"360p", "Среднее", "SD low", "SD 360"},  // SDlow
    {"240p", "Низкое", "LD", "LD 240"},  // LD
    {"144p", "Очень низкое", "LD low", "LD 144"},  // LDlow
};

std::string localizedAutoTitle(std::optional<PlayerLocale> language) {
    std::optional<std::string> code;
    if (language) code = language->rawValue();
    return ZuvoLocalization(ZuvoLocalization::BundleLevel::package, code)["Player.Setting.Quality.auto"];
}

}  // namespace

const std::array<VideoQualityTitleFormat, 4>& VideoQualityTitleFormat::allCases() {
    static const std::array<VideoQualityTitleFormat, 4> cases{common, rus, eng, resolution};
    return cases;
}

VideoQualityTitleFormat VideoQualityTitleFormat::fromRawValue(int raw) {
    if (raw < 0 || raw > 3) return common;
    return allCases()[static_cast<std::size_t>(raw)];
}

std::string VideoQualityTitleFormat::createTitle(VideoQuality from, std::optional<PlayerLocale> language) const {
    const char* title = titles[static_cast<VideoQuality::Case>(from)][value_];
    return title ? title : localizedAutoTitle(language);
}

}  // namespace zuvo
