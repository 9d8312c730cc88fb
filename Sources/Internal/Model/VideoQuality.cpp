/*
 * Maps quality classes to their raw names, typical sizes and bandwidths, and picks a class for a
 * given picture size or bit rate. The lookups index one constant table by the enum value, while
 * the picking is left to the QualityClass functions, whose result fromClass translates.
 */
#include "Internal/Model/VideoQuality.h"

#include "Packages/Tech/ZuvoTech/QualityClass.h"

namespace zuvo {
namespace {

struct Description {
    const char* raw;
    Size resolution;
    std::int64_t bandwidth;
};

// In case order.
constexpr Description descriptions[] = {
    {"unknown", {0, 0}, -1},           {"auto", {0, 0}, 0},           {"ultraHD4k", {3840, 2160}, 32000000},
    {"ultraHD1440", {2560, 1440}, 12000000}, {"fullHD", {1920, 1080}, 8000000}, {"HD", {1280, 720}, 3500000},
    {"SD", {854, 480}, 1800000},       {"SDlow", {640, 360}, 1200000}, {"LD", {426, 240}, 800000},
    {"LDlow", {256, 144}, 400000},
};

// A missing class becomes auto_, so choosing by size or bandwidth does not yield unknown.
VideoQuality fromClass(QualityClass c) {
    switch (c) {
        case QualityClass::none: return VideoQuality::auto_;
        case QualityClass::LDlow: return VideoQuality::LDlow;
        case QualityClass::LD: return VideoQuality::LD;
        case QualityClass::SDlow: return VideoQuality::SDlow;
        case QualityClass::SD: return VideoQuality::SD;
        case QualityClass::HD: return VideoQuality::HD;
        case QualityClass::fullHD: return VideoQuality::fullHD;
        case QualityClass::ultraHD1440: return VideoQuality::ultraHD1440;
        case QualityClass::ultraHD4k: return VideoQuality::ultraHD4k;
    }
    // Reached only for a value outside the listed enumerators.
    return VideoQuality::auto_;
}

}  // namespace

const std::array<VideoQuality, 10>& VideoQuality::allCases() {
    static const std::array<VideoQuality, 10> cases{unknown, auto_, ultraHD4k, ultraHD1440, fullHD,
                                                    HD,      SD,    SDlow,     LD,          LDlow};
    return cases;
}

std::optional<VideoQuality> VideoQuality::fromRawValue(const std::string& raw) {
    // Tries the names in case order; "HD" is found and "hd" is not.
    for (auto quality : allCases()) {
        if (quality.rawValue() == raw) return quality;
    }
    return std::nullopt;
}

std::string VideoQuality::rawValue() const { return descriptions[value_].raw; }
Size VideoQuality::resolution() const { return descriptions[value_].resolution; }
std::int64_t VideoQuality::bandwidth() const { return descriptions[value_].bandwidth; }

VideoQuality VideoQuality::quality(Size size) { return fromClass(qualityClassByArea(size.width * size.height)); }
VideoQuality VideoQuality::quality(std::int64_t bandwidth) { return fromClass(qualityClassByBandwidth(bandwidth)); }

}  // namespace zuvo
