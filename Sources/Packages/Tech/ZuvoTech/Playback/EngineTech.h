#pragma once

#include "Packages/Tech/ZuvoTech/Playback/TechEngineCore.h"
#include "Packages/Tech/ZuvoTech/Tech.h"

#include <memory>

namespace zuvo {

/// An engine whose common fields are one `TechEngineCore` playing with a `PlayerType`: the
/// contract's reads of those fields, answered alike by every engine.
template <class PlayerType>
class EngineTech : public Tech {
public:
    TechState state() const override { return core_.state; }
    double duration() const override { return core_.duration; }
    /// The player's time in seconds; 0 when it is no finite number; the duration once completed.
    double currentTime() const override { return core_.currentTime(); }
    Value<double> cache() const override { return core_.cache.wrappedValue(); }
    float volume() const override { return core_.volume; }
    std::shared_ptr<TechDelegate> delegate() const override { return core_.delegate.lock(); }
    void setDelegate(std::weak_ptr<TechDelegate> delegate) override { core_.delegate = std::move(delegate); }

protected:
    TechEngineCore<PlayerType> core_;
};

}  // namespace zuvo
