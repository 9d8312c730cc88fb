#pragma once

#include "Packages/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Packages/ZuvoFoundation/Combine/SubscriberList.h"

#include <mutex>

namespace zuvo {

/// Holds a current value. `send` replaces it and delivers it synchronously to every
/// subscriber, on the sending thread, before returning; it never compares. A new subscriber
/// receives the current value during the subscription call, then every later send.
template <class T>
class CurrentValueSubject : public std::enable_shared_from_this<CurrentValueSubject<T>> {
public:
    using Output = T;

    explicit CurrentValueSubject(T initial) : value_(std::move(initial)) {}
    static std::shared_ptr<CurrentValueSubject> create(T initial) {
        return std::make_shared<CurrentValueSubject>(std::move(initial));
    }

    T value() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    void send(const T& value) {
        {
            std::lock_guard lock(mutex_);
            if (completed_) return;
            value_ = value;
        }
        list_->deliver(value);
    }

    void sendCompletion() {
        {
            std::lock_guard lock(mutex_);
            if (completed_) return;
            completed_ = true;
        }
        list_->finish();
    }

    AnyCancellable subscribe(Subscriber<T> subscriber) {
        std::optional<T> current;
        {
            std::lock_guard lock(mutex_);
            if (!completed_) current = value_;
        }
        if (!current) {
            subscriber.sendFinished();
            return AnyCancellable();
        }
        auto slot = list_->add(subscriber);
        auto handle = list_->handle(slot);
        if (slot->active) subscriber.sendValue(*current);
        return handle;
    }

    /// A publisher over this subject; it keeps the subject alive.
    AnyPublisher<T> eraseToAnyPublisher() {
        auto self = this->shared_from_this();
        return AnyPublisher<T>([self](Subscriber<T> s) { return self->subscribe(std::move(s)); });
    }

private:
    mutable std::mutex mutex_;
    T value_;
    bool completed_ = false;
    std::shared_ptr<detail::SubscriberList<T>> list_ = std::make_shared<detail::SubscriberList<T>>();
};

}  // namespace zuvo
