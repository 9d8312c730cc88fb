#pragma once

#include "Core/ZuvoFoundation/Error.h"
#include "Core/ZuvoFoundation/Result.h"
#include "Core/Dispatch/Queue.h"
#include "Platform/Media/LoadingRequest.h"
#include "Platform/Media/ResourceLoaderDelegate.h"
#include "Core/Url/Url.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace zuvo::media {

/// An asset's resource loader: when the asset's URL (or a URL the player derives from it) has
/// a scheme the player cannot read, the player asks the delegate for the bytes. The delegate is
/// held weakly; it is called on the queue given with it (a shared worker queue by default).
class ResourceLoader : public std::enable_shared_from_this<ResourceLoader> {
public:
    static std::shared_ptr<ResourceLoader> create();

    /// `setDelegate:queue:`. A null queue means the layer's shared worker queue.
    void setDelegate(std::weak_ptr<ResourceLoaderDelegate> delegate, std::shared_ptr<dispatch::Queue> queue = nullptr);
    std::shared_ptr<ResourceLoaderDelegate> delegate() const;
    bool hasDelegate() const;

    /// Player side: asks the delegate for `url` on the delegate's queue and waits for the answer
    /// (for at most `timeout`). Called on a player thread, never on the main queue.
    Result<std::vector<std::uint8_t>, ErrorPtr> load(const Url& url, std::chrono::milliseconds timeout);

    /// Player side, without waiting: starts the request and returns it. The request fails at once
    /// when there is no delegate or the delegate declines it.
    std::shared_ptr<LoadingRequest> start(const Url& url);

    ResourceLoader() = default;

private:
    mutable std::mutex mutex_;
    std::weak_ptr<ResourceLoaderDelegate> delegate_;
    std::shared_ptr<dispatch::Queue> queue_;
};

}  // namespace zuvo::media
