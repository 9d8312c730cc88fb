#pragma once

#include "Core/ZuvoFoundation/Geometry/Size.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zuvo {

/// The class of a video quality, by picture area or by bit rate, with its typical resolution
/// and bandwidth. `auto_` is the case named "auto".
class VideoQuality {
public:
    enum Case : std::uint8_t { unknown, auto_, ultraHD4k, ultraHD1440, fullHD, HD, SD, SDlow, LD, LDlow };

    constexpr VideoQuality(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    static const std::array<VideoQuality, 10>& allCases();
    /// The case of that raw value exactly (case-sensitive), or none.
    static std::optional<VideoQuality> fromRawValue(const std::string& raw);
    std::string rawValue() const;

    Size resolution() const;
    /// Bits per second; -1 for `unknown`, 0 for `auto`.
    std::int64_t bandwidth() const;

    /// The class of a picture size, by its area; `auto` below 1000 square points or for no number.
    static VideoQuality quality(Size size);
    /// The class of a bandwidth; `auto` for 0 or less.
    static VideoQuality quality(std::int64_t bandwidth);

private:
    Case value_;
};

}  // namespace zuvo
