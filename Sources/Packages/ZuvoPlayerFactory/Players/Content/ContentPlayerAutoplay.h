#pragma once

namespace zuvo {

/// Where playback is to start or resume, and whether it starts playing once the engine is ready.
struct ContentPlayerAutoplay {
    /// Seconds.
    double position = 0;
    bool autostart = false;

    friend bool operator==(const ContentPlayerAutoplay&, const ContentPlayerAutoplay&) = default;
};

}  // namespace zuvo
