#pragma once

#include <array>
#include <optional>
#include <string>

namespace zuvo {

/// Playback speeds, backed by 32-bit floats, in their case order.
class PlayerPlaybackRate {
public:
    enum Case { speed0x25, speed0x5, speed0x75, normal, speed1x25, speed1x5, speed1x75, speed2x };

    constexpr PlayerPlaybackRate(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    /// The case whose raw value equals `raw` exactly.
    static std::optional<PlayerPlaybackRate> fromRawValue(float raw);
    /// Never fails: keeps the digits and "." of the title, reads them as a number (1.0 when that
    /// fails) and takes the case with that raw value, else `normal`.
    static PlayerPlaybackRate fromTitle(const std::string& title);
    static const std::array<PlayerPlaybackRate, 8>& allCases();

    float rawValue() const;
    /// `normal`: the localized "Player.Setting.Rate.normal" of the language;
    /// others: the raw value in its shortest form with at least one decimal, then "x" ("2.0x").
    std::string title(const std::optional<std::string>& language) const;

private:
    Case value_;
};

/// The shortest decimal text that reads back as the same float, with at least one digit after
/// the point (2 -> "2.0", 0.25 -> "0.25").
std::string shortestFloatText(float value);

}  // namespace zuvo
