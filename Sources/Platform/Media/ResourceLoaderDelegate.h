#pragma once

#include <memory>

namespace zuvo::media {

class LoadingRequest;
class ResourceLoader;

/// Answers a player's requests for resources of a custom URL scheme from the application,
/// for example from memory.
class ResourceLoaderDelegate {
public:
    virtual ~ResourceLoaderDelegate() = default;

    /// True when the delegate answers `request` (now or later, from any thread) by responding
    /// with data and finishing it; false leaves the request to the player, which cannot read a
    /// custom scheme by itself and fails it.
    virtual bool shouldWaitForLoadingOfRequestedResource(ResourceLoader& loader,
                                                         const std::shared_ptr<LoadingRequest>& request) = 0;
};

}  // namespace zuvo::media
