#pragma once

#include "Packages/Player/PlaybackSnapshot.h"
#include "Packages/Player/PlayerQualityRecord.h"
#include "Packages/Player/PlayerState.h"

#include <optional>
#include <vector>

namespace zuvo {

class ContentPlayer;

/// Receives every change of a content player (the playback session). Called on the main queue.
class ContentPlayerDelegate {
public:
    virtual ~ContentPlayerDelegate() = default;

    /// The player was asked to play in a state where it cannot.
    virtual void requireSwitchContent(ContentPlayer& from) = 0;
    /// `ready` comes with the engine's values read at that moment, and only `ready` does.
    virtual void didChangeState(const PlayerState& state, const std::optional<PlaybackSnapshot>& ready,
                                ContentPlayer& from) = 0;
    /// Seconds.
    virtual void didChangeTime(double time, ContentPlayer& from) = 0;
    virtual void didChangeVolume(float volume, ContentPlayer& from) = 0;
    virtual void didChangeQuality(const ContentQuality& quality, ContentPlayer& from) = 0;
    virtual void didChangeQualities(const std::vector<ContentQuality>& qualities, ContentPlayer& from) = 0;
};

}  // namespace zuvo
