#pragma once

#include "Platform/Media/QueuePlayer.h"

#include <memory>

namespace zuvo::media {

/// Makes a queue player repeat one item without a gap and without a change of its status:
/// the template item becomes the player's current item and starts over at each end, inside the
/// backend (no replacement items are made, and the player's time-control status stays playing
/// across the loop). Looping ends with `disableLooping()` or when the looper is released.
class PlayerLooper : public std::enable_shared_from_this<PlayerLooper> {
public:
    /// Starts repeating `templateItem` on `player` (made its current item first when it is
    /// not). With no player or no item the looper does nothing and is not looping.
    static std::shared_ptr<PlayerLooper> create(const std::shared_ptr<QueuePlayer>& player,
                                                std::shared_ptr<PlayerItem> templateItem);
    ~PlayerLooper();

    /// How many times the item started over.
    int loopCount() const { return loopCount_; }
    void disableLooping();
    bool isLooping() const { return looping_; }

    PlayerLooper(std::weak_ptr<QueuePlayer> player, std::shared_ptr<PlayerItem> templateItem);

private:
    friend class QueuePlayer;
    void playerDidLoop() { ++loopCount_; }

    std::weak_ptr<QueuePlayer> player_;
    std::shared_ptr<PlayerItem> templateItem_;
    int loopCount_ = 0;
    bool looping_ = true;
};

}  // namespace zuvo::media
