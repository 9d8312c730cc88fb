/*
 * Converts playback rates between enum case, float and menu title. Titles are parsed back through
 * the raw value, and whatever matches no case becomes `normal`.
 */
#include "Packages/Player/PlayerPlaybackRate.h"

#include "Core/ZuvoLocalization/ZuvoLocalization.h"

#include <charconv>
#include <cstdlib>

namespace zuvo {

std::optional<PlayerPlaybackRate> PlayerPlaybackRate::fromRawValue(float raw) {
    for (auto rate : allCases()) {
        // Exact comparison works because every rate is a multiple of 0.25, which a float holds
        // without rounding; 1.3 matches none.
        if (rate.rawValue() == raw) return rate;
    }
    return std::nullopt;
}

PlayerPlaybackRate PlayerPlaybackRate::fromTitle(const std::string& title) {
    std::string kept;
    for (char c : title) {
        // "1.5x" leaves "1.5", which selects `speed1x5`; a title without digits or points leaves
        // nothing and ends as `normal`.
        if ((c >= '0' && c <= '9') || c == '.') kept += c;
    }
    float number = 1.0f;
    const char* end = kept.data() + kept.size();
    auto [parsedEnd, error] = std::from_chars(kept.data(), end, number);
    // The whole remainder must be a number ("1.5.2" is not).
    if (error != std::errc() || parsedEnd != end || kept.empty()) number = 1.0f;
    return fromRawValue(number).value_or(PlayerPlaybackRate(normal));
}

const std::array<PlayerPlaybackRate, 8>& PlayerPlaybackRate::allCases() {
    static const std::array<PlayerPlaybackRate, 8> cases{speed0x25, speed0x5, speed0x75, normal,
                                                         speed1x25, speed1x5, speed1x75, speed2x};
    return cases;
}

float PlayerPlaybackRate::rawValue() const {
    // Indexed by the enum value, so it must follow the order of `Case`.
    static const float raws[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
    return raws[value_];
}

std::string PlayerPlaybackRate::title(const std::optional<std::string>& language) const {
    if (value_ == normal) {
        ZuvoLocalization localization(ZuvoLocalization::BundleLevel::package, language);
        return localization["Player.Setting.Rate.normal"];
    }
    return shortestFloatText(rawValue()) + "x";
}

std::string shortestFloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end);
    // 2 is written as "2" and becomes "2.0"; text with a point or an exponent is left alone, since
    // ".0" after an exponent would not be a number.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

}  // namespace zuvo
