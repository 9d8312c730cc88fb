#include "Packages/Tech/ZuvoHlsTech/Loader/HLSDefaultQuality.h"

namespace zuvo {

HLSDefaultQuality HLSDefaultQuality::quality(Size size) {
    const double area = size.width * size.height;
    if (area >= 6000500) return ultraHD4k;
    if (area >= 2400500) return ultraHD1440;
    if (area >= 1500500) return fullHD;
    if (area >= 640500) return HD;
    if (area >= 280500) return SD;
    if (area >= 170500) return SDlow;
    if (area >= 90500) return LD;
    if (area >= 1000) return LDlow;
    return unknown;  // below 1000, and not a number
}

HLSDefaultQuality HLSDefaultQuality::quality(std::int64_t bandwidth) {
    if (bandwidth <= 0) return unknown;
    if (bandwidth <= 400000) return LDlow;
    if (bandwidth <= 800000) return LD;
    if (bandwidth <= 1200000) return SDlow;
    if (bandwidth <= 1800000) return SD;
    if (bandwidth <= 3500000) return HD;
    if (bandwidth <= 8000000) return fullHD;
    if (bandwidth <= 12000000) return ultraHD1440;
    return ultraHD4k;
}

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
