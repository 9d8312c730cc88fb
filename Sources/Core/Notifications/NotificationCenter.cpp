/*
 * Keeps a locked list of observers and hands each posted notification to those that match. A
 * subscription made through publisher adds an entry, and cancelling it removes that entry by id.
 * Posting copies the matching subscribers under the lock and sends to them after releasing it.
 */
#include "Core/Notifications/NotificationCenter.h"

#include "Core/Dispatch/MainQueue.h"

#include <algorithm>

namespace zuvo {

const std::shared_ptr<NotificationCenter>& NotificationCenter::defaultCenter() {
    static const std::shared_ptr<NotificationCenter> center = create();
    return center;
}

std::shared_ptr<NotificationCenter> NotificationCenter::create() { return std::make_shared<NotificationCenter>(); }

void NotificationCenter::post(std::string_view name, std::shared_ptr<const void> object, UserInfo userInfo) {
    Notification notification{std::string(name), std::move(object), std::move(userInfo)};
    std::vector<Subscriber<Notification>> receivers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& observer : observers_) {
            // Objects are compared by address; a null filter accepts every poster.
            bool objectMatches = !observer.object || observer.object == notification.object.get();
            if (observer.name == name && objectMatches) receivers.push_back(observer.subscriber);
        }
    }
    // Each receiver hops to the main queue (see `publisher`), so nothing runs under the lock
    // and an observer may post or cancel from its block.
    for (const auto& receiver : receivers) receiver.sendValue(notification);
}

AnyPublisher<Notification> NotificationCenter::publisher(std::string_view name, std::shared_ptr<const void> object) {
    // Held weakly, so neither the publisher nor a subscription keeps the center alive. Subscribing
    // after it is gone registers nothing.
    std::weak_ptr<NotificationCenter> weakCenter = weak_from_this();
    std::string observed(name);
    AnyPublisher<Notification> registration([weakCenter, observed, object](Subscriber<Notification> subscriber) {
        auto center = weakCenter.lock();
        if (!center) return AnyCancellable();
        // The 0 is a placeholder that add replaces with the real id.
        auto id = center->add(Observer{0, observed, object.get(), std::move(subscriber)});
        return AnyCancellable([weakCenter, id] {
            if (auto center = weakCenter.lock()) center->remove(id);
        });
    });
    return registration.receiveOn(dispatch::mainQueue());
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return observers_.size();
}

// Ids count up from 1 and are not reused, so a late cancel cannot remove another observer. The id
// is read back while the lock is still held, before another thread can append.
std::uint64_t NotificationCenter::add(Observer observer) {
    std::lock_guard lock(mutex_);
    observer.id = nextId_++;
    observers_.push_back(std::move(observer));
    return observers_.back().id;
}

void NotificationCenter::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [id](const Observer& observer) { return observer.id == id; });
}

}  // namespace zuvo
