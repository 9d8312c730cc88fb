#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Core/ZuvoFoundation/Error.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"

#include <functional>
#include <memory>

namespace zuvo {

/// What an engine does with the signals of a new player item. Each handler receives the current
/// value at once and then every change; a null handler leaves its signal unobserved. Handlers
/// that outlive the call must hold their engine weakly.
struct TechItemObservers {
    /// 1. The item's loaded time ranges changed.
    std::function<void()> loadedTimeRanges;
    /// 2. The item's likely-to-keep-up flag.
    std::function<void(bool)> likelyToKeepUp;
    /// 3. The latest pair of the item's status and likely-to-keep-up flag.
    std::function<void(media::PlayerItemStatus, bool)> statusAndLikelyToKeepUp;
    /// 4. The item's error (null while there is none), at every delivery.
    std::function<void(const ErrorPtr&)> itemError;
    /// 4. The player's error (null while there is none), at every delivery.
    std::function<void(const ErrorPtr&)> playerError;
    /// 5. The item's status, delivered on a later turn of the main queue.
    std::function<void(media::PlayerItemStatus)> status;
    /// 6. The audio session's output volume.
    std::function<void(float)> outputVolume;
    /// 7. The periodic time observer, every 1.0 second of playback, with the player's time.
    std::function<void(media::Time)> tick;
    /// 8. The player's time-control status.
    std::function<void(media::TimeControlStatus)> timeControlStatus;
    /// Whether 8 arrives on a later turn of the main queue (true) or as it changes (false). On a
    /// later turn, only a status that is still the player's is delivered.
    bool timeControlStatusOnMainQueue = true;
};

/// `setupObservers(playerItem:)` shared by the engines: empties `cancellables` (which ends the
/// subscriptions of the previous item and anything else kept there), then subscribes the
/// handlers in the order 1 to 8, keeping each subscription in `cancellables`. The time observer
/// replaces the one in `timeObserver`, which is removed from `player` first.
void setupItemObservers(const std::shared_ptr<media::PlayerItem>& item, media::Player& player,
                        media::AudioSession& audioSession, const TechItemObservers& observers,
                        CancellableSet& cancellables, media::TimeObserverToken& timeObserver);

/// `buffer(from:)`: the end (start + duration) of the item's last loaded time range in seconds;
/// 0 without an item or ranges.
double bufferedEnd(const media::PlayerItem* item);

}  // namespace zuvo
