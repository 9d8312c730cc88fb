#pragma once

#include "Internal/PlaybackSession/PlaybackSessionDelegate.h"
#include "Packages/Player/PlayerPreferredQuality.h"
#include "Packages/ZuvoPlayerFactory/Players/Content/ContentPlayer.h"

#include <memory>
#include <optional>

namespace zuvo {

/// One piece of content being played, as the player facade holds it.
class PlaybackSession {
public:
    virtual ~PlaybackSession() = default;

    virtual std::shared_ptr<PlaybackSessionDelegate> delegate() const = 0;
    /// Held weakly.
    virtual void setDelegate(std::weak_ptr<PlaybackSessionDelegate> delegate) = 0;
    /// Null until started, and after a start that found no engine.
    virtual const std::shared_ptr<ContentPlayer>& contentPlayer() const = 0;
    /// Makes the content player, once; a start while one exists does nothing.
    virtual void start(double position, bool autoplay, const std::optional<PlayerPreferredQuality>& quality) = 0;
};

}  // namespace zuvo
