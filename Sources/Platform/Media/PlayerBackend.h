#pragma once

#include "Core/ZuvoFoundation/Error.h"
#include "Platform/Media/PlaybackStatus.h"
#include "Platform/Media/Time.h"

#include <cstdint>
#include <memory>
#include <string>
#include <optional>

namespace zuvo::media {

class PlayerItem;

/// What a player backend reports to its player. Every call is made on the main queue.
class PlayerBackendDelegate {
public:
    virtual ~PlayerBackendDelegate() = default;

    virtual void backendDidChangeStatus(PlayerStatus status, ErrorPtr error) = 0;
    virtual void backendDidChangeTimeControlStatus(TimeControlStatus status, std::optional<WaitingReason> reason) = 0;
    /// The seek with this id landed (`finished` true) or could not be done.
    virtual void backendDidFinishSeek(std::uint64_t seekId, bool finished) = 0;
    /// The current item played to its end (not reported while looping).
    virtual void backendItemDidPlayToEnd() = 0;
    /// A looping item started over.
    virtual void backendDidLoop() = 0;
};

/// A backend's half of a `Player`: plays the current item. Commands come from the main queue
/// and return at once; results come back through the delegate on the main queue.
class PlayerBackend {
public:
    virtual ~PlayerBackend() = default;

    /// The player is going away: no delegate call may follow.
    virtual void detach() = 0;

    /// Makes `item` the one played (null: none). The backend updates the item's properties.
    virtual void setItem(const std::shared_ptr<PlayerItem>& item) = 0;
    /// 0 pauses; a rate above 0 plays at that speed.
    virtual void setRate(float rate) = 0;
    virtual void setVolume(float volume) = 0;
    /// Switches the current item's audio in place to `language` (`name` among several); false
    /// where the backend cannot, and the caller reloads the item instead.
    virtual bool selectAudio(const std::string& language, const std::string& name) { return false; }
    virtual void setAutomaticallyWaitsToMinimizeStalling(bool waits) = 0;
    /// Repeat the current item without a gap and without reporting its end.
    virtual void setLooping(bool looping) = 0;

    virtual Time currentTime() const = 0;

    /// Seeks the current item; answers through `backendDidFinishSeek(seekId, ...)`. A newer seek
    /// supersedes an older one, whose answer the player then ignores.
    virtual void seek(std::uint64_t seekId, Time time, Time toleranceBefore, Time toleranceAfter) = 0;
};

}  // namespace zuvo::media
