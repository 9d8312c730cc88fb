#pragma once

#include "Packages/Player/PlaybackSnapshot.h"
#include "Packages/Player/PlayerQualityRecord.h"
#include "Packages/Player/PlayerState.h"

#include <optional>
#include <vector>

namespace zuvo {

/// The owner of a playback session (the player facade). Called on the main queue.
class PlaybackSessionDelegate {
public:
    virtual ~PlaybackSessionDelegate() = default;

    /// The session has a content player whose layer is to be attached.
    virtual void didChangeLayer() = 0;
    /// `ready` comes with the engine's duration, time and volume read as it was reported.
    virtual void didChangeState(const PlayerState& state, const std::optional<PlaybackSnapshot>& ready) = 0;
    /// Seconds.
    virtual void didChangeTime(double time) = 0;
    virtual void didChangeVolume(float volume) = 0;
    virtual void didChangeQuality(const ContentQuality& quality) = 0;
    virtual void didChangeQualities(const std::vector<ContentQuality>& qualities) = 0;
};

}  // namespace zuvo
