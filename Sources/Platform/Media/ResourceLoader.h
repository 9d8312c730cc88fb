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

/// An asset's resource loader: the player asks its delegate for the bytes of every resource in
/// the URL scheme given with the delegate (a scheme of the caller's own, which the player cannot
/// read by itself), such as the asset's URL. The delegate is held weakly; it is called on the
/// queue given with it (a shared worker queue by default).
class ResourceLoader : public std::enable_shared_from_this<ResourceLoader> {
public:
    static std::shared_ptr<ResourceLoader> create();

    /// Makes `delegate` answer the player's requests for resources in `scheme` (for example
    /// "tech.zuvo.custom.scheme"), on `queue`; a null queue means the layer's shared worker
    /// queue. The scheme must be one the player cannot read otherwise (not http, https or file):
    /// the GStreamer backend installs a source for it when a pipeline first needs it. Set it
    /// before the asset loads or plays. Callable from any thread.
    void setDelegate(std::weak_ptr<ResourceLoaderDelegate> delegate, std::string scheme,
                     std::shared_ptr<dispatch::Queue> queue = nullptr);
    std::shared_ptr<ResourceLoaderDelegate> delegate() const;
    bool hasDelegate() const;
    /// The scheme given with the delegate; empty before one was set.
    std::string scheme() const;

    /// Player side: asks the delegate for `url` on the delegate's queue and waits for the answer
    /// (for at most `timeout`). Called on a player thread, never on the main queue.
    Result<std::vector<std::uint8_t>, ErrorPtr> load(const Url& url, std::chrono::milliseconds timeout);

    /// Player side, without waiting: starts the request and returns it. The request fails at once
    /// when there is no delegate or the delegate declines it.
    std::shared_ptr<LoadingRequest> start(const Url& url);

    ResourceLoader() = default;
    ~ResourceLoader();

private:
    mutable std::mutex mutex_;
    std::weak_ptr<ResourceLoaderDelegate> delegate_;
    std::string scheme_;
    std::shared_ptr<dispatch::Queue> queue_;
};

}  // namespace zuvo::media
