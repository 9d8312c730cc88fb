#pragma once

namespace zuvo {

/// What the engine reads when the content player reports `ready`: the facade publishes these
/// values from the report itself, so nothing above the content player asks the engine.
struct PlaybackSnapshot {
    /// Seconds.
    double duration;
    /// Seconds.
    double currentTime;
    float volume;

    friend bool operator==(const PlaybackSnapshot&, const PlaybackSnapshot&) = default;
};

}  // namespace zuvo
