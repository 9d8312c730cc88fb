#pragma once

#include "Core/ZuvoFoundation/Combine/Value.h"

namespace zuvo {

/// Player-side picture-in-picture control, as the player publishes it.
class PlayerPictureInPictureController {
public:
    virtual ~PlayerPictureInPictureController() = default;

    virtual Value<bool> isPossible() const = 0;
    virtual Value<bool> isActive() const = 0;
    virtual Value<bool> isSuspended() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

}  // namespace zuvo
