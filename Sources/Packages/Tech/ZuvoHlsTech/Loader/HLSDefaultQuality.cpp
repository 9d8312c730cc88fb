/*
 * Sorts a picture size or a bandwidth into a quality class and gives that class a printable name.
 * Both `quality` overloads take the class from a shared classifier and pass it through
 * `fromClass`, so they use the same set of values.
 */
#include "Packages/Tech/ZuvoHlsTech/Loader/HLSDefaultQuality.h"

#include "Packages/Tech/ZuvoTech/QualityClass.h"

namespace zuvo {
namespace {

HLSDefaultQuality fromClass(QualityClass c) {
    switch (c) {
        case QualityClass::none: return HLSDefaultQuality::unknown;
        case QualityClass::LDlow: return HLSDefaultQuality::LDlow;
        case QualityClass::LD: return HLSDefaultQuality::LD;
        case QualityClass::SDlow: return HLSDefaultQuality::SDlow;
        case QualityClass::SD: return HLSDefaultQuality::SD;
        case QualityClass::HD: return HLSDefaultQuality::HD;
        case QualityClass::fullHD: return HLSDefaultQuality::fullHD;
        case QualityClass::ultraHD1440: return HLSDefaultQuality::ultraHD1440;
        case QualityClass::ultraHD4k: return HLSDefaultQuality::ultraHD4k;
    }
    // Reached only by a value outside the listed enumerators.
    return HLSDefaultQuality::unknown;
}

}  // namespace

// Only the product counts, not the shape: 1280x720 and 720x1280 both give 921600 and so the same
// class.
HLSDefaultQuality HLSDefaultQuality::quality(Size size) { return fromClass(qualityClassByArea(size.width * size.height)); }

HLSDefaultQuality HLSDefaultQuality::quality(std::int64_t bandwidth) { return fromClass(qualityClassByBandwidth(bandwidth)); }

// The views point at string literals, so they stay valid for the whole program.
std::string_view HLSDefaultQuality::name() const {
    switch (value_) {
        case unknown: return "unknown";
        case ultraHD4k: return "ultraHD4k";
        case ultraHD1440: return "ultraHD1440";
        case fullHD: return "fullHD";
        case HD: return "HD";
        case SD: return "SD";
        case SDlow: return "SDlow";
        case LD: return "LD";
        case LDlow: return "LDlow";
    }
    return "unknown";
}

}  // namespace zuvo
