/*
 * Turns a request for a URL into a call to the application's delegate on a queue. start returns
 * the request at once and the answer arrives through it later; load is the same with a wait at the
 * end. The delegate, scheme and queue are guarded by one mutex, which is not held while the
 * delegate runs.
 */
#include "Platform/Media/ResourceLoader.h"

#include "Core/Dispatch/SerialQueue.h"
#include "Platform/Media/MediaError.h"

namespace zuvo::media {

namespace {

// Loaders without a queue of their own share this serial queue, so a delegate that blocks in its
// callback delays the others.
std::shared_ptr<dispatch::Queue> sharedDelegateQueue() {
    static auto queue = std::make_shared<dispatch::SerialQueue>("zuvo.media.resource-loader");
    return queue;
}

}  // namespace

std::shared_ptr<ResourceLoader> ResourceLoader::create() { return std::make_shared<ResourceLoader>(); }

ResourceLoader::~ResourceLoader() {
    // The block that asked the delegate may hold the last reference to this loader; a queue
    // cannot be destroyed on its own thread, so another one lets it go.
    if (queue_ && queue_->isCurrent()) sharedDelegateQueue()->async([queue = std::move(queue_)] {});
}

void ResourceLoader::setDelegate(std::weak_ptr<ResourceLoaderDelegate> delegate, std::string scheme,
                                 std::shared_ptr<dispatch::Queue> queue) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
    scheme_ = std::move(scheme);
    queue_ = std::move(queue);
}

std::string ResourceLoader::scheme() const {
    std::lock_guard lock(mutex_);
    return scheme_;
}

std::shared_ptr<ResourceLoaderDelegate> ResourceLoader::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

bool ResourceLoader::hasDelegate() const { return delegate() != nullptr; }

std::shared_ptr<LoadingRequest> ResourceLoader::start(const Url& url) {
    auto request = LoadingRequest::create(url);
    std::shared_ptr<dispatch::Queue> queue;
    std::weak_ptr<ResourceLoaderDelegate> weakDelegate;
    {
        // Delegate and queue are copied under one lock, so a concurrent setDelegate cannot pair
        // the old one with the new.
        std::lock_guard lock(mutex_);
        weakDelegate = delegate_;
        queue = queue_ ? queue_ : sharedDelegateQueue();
    }
    if (weakDelegate.expired()) {
        request->finishLoading(MediaError::make(MediaError::Code::resourceLoader,
                                                "no resource loader delegate for " + url.absoluteString()));
        return request;
    }
    // The block keeps the loader alive because the delegate receives it by reference. The delegate
    // stays weak and can disappear before the block runs, hence the second check inside.
    queue->async([self = shared_from_this(), weakDelegate, request, url] {
        auto delegate = weakDelegate.lock();
        if (!delegate || !delegate->shouldWaitForLoadingOfRequestedResource(*self, request)) {
            request->finishLoading(MediaError::make(MediaError::Code::resourceLoader,
                                                    "resource loader declined " + url.absoluteString()));
        }
    });
    return request;
}

Result<std::vector<std::uint8_t>, ErrorPtr> ResourceLoader::load(const Url& url, std::chrono::milliseconds timeout) {
    // The calling thread must not be the one serving the delegate's queue, or the block that asks
    // the delegate cannot run during the wait.
    return start(url)->wait(timeout);
}

}  // namespace zuvo::media
