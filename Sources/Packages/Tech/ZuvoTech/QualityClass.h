#pragma once

#include <cstdint>

namespace zuvo {

/// The picture classes of a quality, from the lowest: by picture area or by bit rate. One set
/// of bounds for every naming of qualities (the HLS loader's log names, the quality titles).
/// `none`: an area below 1000 (or not a number), a bandwidth of 0 or less.
enum class QualityClass : std::uint8_t { none, LDlow, LD, SDlow, SD, HD, fullHD, ultraHD1440, ultraHD4k };

/// The class of a picture area (width times height): each class starts at its lower bound.
constexpr QualityClass qualityClassByArea(double area) {
    constexpr double lowerBounds[] = {1000, 90500, 170500, 280500, 640500, 1500500, 2400500, 6000500};
    int k = 0;
    while (k < 8 && area >= lowerBounds[k]) ++k;  // false for NaN
    return static_cast<QualityClass>(k);
}

/// The class of a bandwidth in bits per second: each class ends at its upper bound.
constexpr QualityClass qualityClassByBandwidth(std::int64_t bandwidth) {
    constexpr std::int64_t upperBounds[] = {400000, 800000, 1200000, 1800000, 3500000, 8000000, 12000000};
    if (bandwidth <= 0) return QualityClass::none;
    int k = 0;
    while (k < 7 && bandwidth > upperBounds[k]) ++k;
    return static_cast<QualityClass>(k + 1);
}

}  // namespace zuvo
