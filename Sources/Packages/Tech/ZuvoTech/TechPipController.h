#pragma once

#include "Core/ZuvoFoundation/Combine/Value.h"

namespace zuvo {

/// Engine-side picture-in-picture control over one video layer. Main queue only; each value
/// delivers its current state on subscription, then every change.
class TechPipController {
public:
    virtual ~TechPipController() = default;

    virtual Value<bool> isPossible() const = 0;
    virtual Value<bool> isActive() const = 0;
    virtual Value<bool> isSuspended() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

}  // namespace zuvo
