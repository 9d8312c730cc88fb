#pragma once

#include "Packages/Tech/ZuvoTech/TechPlayableType.h"
#include "Packages/Tech/ZuvoTech/TechQuality.h"
#include "Packages/Tech/ZuvoTech/TechState.h"

#include <vector>

namespace zuvo {

/// The one receiver of an engine's notifications (the content player), held weakly by the
/// engine. Engines call it on the main queue unless their own documentation names another
/// thread.
class TechDelegate {
public:
    virtual ~TechDelegate() = default;

    virtual void didChangeState(const TechState& state) = 0;
    /// Seconds.
    virtual void didChangeTime(double time) = 0;
    /// No engine of the kit reports it; it stays in the contract.
    virtual void didChangePlaybackType(TechPlayableType playbackType) = 0;
    virtual void didChangeVolume(float volume) = 0;
    virtual void didChangeQuality(const TechQualityPtr& quality) = 0;
    virtual void didChangeQualities(const std::vector<TechQualityPtr>& qualities) = 0;
    /// The engine is about to reload the playing quality on its own (a part of it failed): the
    /// receiver resumes the position and the playing as after a quality switch it asked for.
    virtual void willReloadQuality() {}
};

}  // namespace zuvo
