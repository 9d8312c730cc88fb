#pragma once

namespace zuvo {

/// Where playback stands in an item of known length, in seconds.
struct ZuvoPlayerSkinTimeModel {
    double position = 0;
    double duration = 0;

    friend bool operator==(const ZuvoPlayerSkinTimeModel&, const ZuvoPlayerSkinTimeModel&) = default;
};

}  // namespace zuvo
