#pragma once

#include "Internal/Model/VideoQuality.h"
#include "Packages/Player/PlayerLocale.h"

#include <array>
#include <optional>
#include <string>

namespace zuvo {

/// How a quality class is named: `common` ("720р HD"), `rus` and `eng` (words in one language),
/// `resolution` ("HD 720"). Raw values are the positions 0 to 3.
class VideoQualityTitleFormat {
public:
    enum Case : std::uint8_t { common, rus, eng, resolution };

    constexpr VideoQualityTitleFormat(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    static const std::array<VideoQualityTitleFormat, 4>& allCases();
    /// The case at that position; `common` for any other number.
    static VideoQualityTitleFormat fromRawValue(int raw);
    int rawValue() const { return value_; }

    /// The title of a class. `rus` and `eng` ignore the language; `common` and `resolution` use
    /// it only for the `auto` title, the kit's localized "Player.Setting.Quality.auto".
    std::string createTitle(VideoQuality from, std::optional<PlayerLocale> language) const;

private:
    Case value_;
};

}  // namespace zuvo
