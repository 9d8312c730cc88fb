/*
 * Formats with the six decimals of `std::to_string`, then trims zeros: 0.250000 becomes 0.25.
 */
#include "Core/ZuvoFoundation/Extensions/NumberDescription.h"

namespace zuvo {

std::string describeNumber(double value) {
    std::string text = std::to_string(value);
    auto dot = text.find('.');
    // Infinity and NaN have no point.
    if (dot == std::string::npos) return text;
    while (text.size() > dot + 2 && text.back() == '0') text.pop_back();
    return text;
}

}  // namespace zuvo
