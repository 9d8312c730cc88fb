#pragma once

#include "Packages/Player/PlayerContent.h"
#include "Packages/Player/ProviderError.h"
#include "Core/ZuvoFoundation/Result.h"

#include <functional>

namespace zuvo {

using ProviderResult = Result<PlayerContentPtr, ProviderError>;

/// A source of content descriptions. The completion is called exactly once per call.
class Provider {
public:
    virtual ~Provider() = default;
    virtual void retrieveContent(std::function<void(ProviderResult)> completion) const = 0;
    /// The same, for a player that gives the whole retrieval `seconds`: a provider that asks a
    /// server fails once they have passed, however slowly its answer arrives. By default, as
    /// `retrieveContent`.
    virtual void retrieveContentWithin(double seconds, std::function<void(ProviderResult)> completion) const {
        (void)seconds;
        retrieveContent(std::move(completion));
    }
    /// A short description of the provider for logs.
    virtual std::string description() const = 0;
};

using ProviderPtr = std::shared_ptr<const Provider>;

}  // namespace zuvo
