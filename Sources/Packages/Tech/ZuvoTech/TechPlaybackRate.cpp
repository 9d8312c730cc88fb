/*
 * Turns a raw speed into a named or custom rate, and a rate into text.
 */
#include "Packages/Tech/ZuvoTech/TechPlaybackRate.h"

#include <cmath>
#include <cstdio>

namespace zuvo {

TechPlaybackRate TechPlaybackRate::fromRawValue(float rate) {
    if (!std::isfinite(rate)) return normal;
    // Float times 100 in float arithmetic, as the rate itself is a float: 0.29f * 100 is 28.999998.
    float hundredfold = std::trunc(rate * 100.0f);
    // Converting a float outside the range of int is undefined, so such rates skip the switch: 3e7
    // times 100 is 3e9, which is too large, and the rate becomes custom.
    if (hundredfold >= -2147483648.0f && hundredfold < 2147483648.0f) {
        switch (static_cast<int>(hundredfold)) {
            case 25: return rate0x25;
            case 50: return rate0x50;
            case 75: return rate0x75;
            case 100: return normal;
            case 125: return rate1x25;
            case 150: return rate1x50;
            case 175: return rate1x75;
            case 200: return rate2x;
            default: break;
        }
    }
    // 1.1 gives 110, matches no named rate and stays custom; 0 and -1 become `normal`.
    return rate > 0 ? custom(rate) : normal;
}

std::string TechPlaybackRate::description() const {
    static const char* const names[] = {"rate0x25", "rate0x50", "rate0x75", "normal", "rate1x25",
                                        "rate1x50", "rate1x75", "rate2x"};
    // Tested first because `names` has no entry for `custom`; the others follow the order of
    // `Case`.
    if (case_ != Case::custom) return names[static_cast<int>(case_)];
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "custom(%g)", rate_);
    return buffer;
}

}  // namespace zuvo
