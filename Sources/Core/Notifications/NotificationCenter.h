#pragma once

#include "Core/Notifications/Notification.h"
#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace zuvo {

/// Broadcasts named notifications to whoever observes the name. `post` may be called from
/// any thread; observers always receive on the main queue, in posting order, never inside the
/// poster's call, and nothing after their subscription is cancelled.
class NotificationCenter : public std::enable_shared_from_this<NotificationCenter> {
public:
    /// The process-wide center that the kit and the host share.
    static const std::shared_ptr<NotificationCenter>& defaultCenter();
    /// A private center (tests, embedded hosts).
    static std::shared_ptr<NotificationCenter> create();

    /// Delivers a notification to every current observer of `name` whose object filter is null
    /// or `object` itself.
    void post(std::string_view name, std::shared_ptr<const void> object = nullptr, UserInfo userInfo = {});

    /// The notifications named `name`, restricted to those posted by `object` when it is not null.
    /// Each subscription registers one observer; cancelling it unregisters it.
    AnyPublisher<Notification> publisher(std::string_view name, std::shared_ptr<const void> object = nullptr);

    /// Number of registered observers (all names).
    std::size_t observerCount() const;

    NotificationCenter() = default;

private:
    struct Observer {
        std::uint64_t id;
        std::string name;
        const void* object;
        Subscriber<Notification> subscriber;
    };

    std::uint64_t add(Observer observer);
    void remove(std::uint64_t id);

    mutable std::mutex mutex_;
    std::vector<Observer> observers_;
    std::uint64_t nextId_ = 1;
};

}  // namespace zuvo
