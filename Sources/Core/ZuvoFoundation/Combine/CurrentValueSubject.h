#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/ZuvoFoundation/Combine/SubscriberList.h"

namespace zuvo {

/// Holds a current value. `send` replaces it and delivers it synchronously to every
/// subscriber, on the sending thread, before returning; it never compares. A new subscriber
/// receives the current value during the subscription call, then every later send.
/// It takes no locks: use a subject from one thread at a time.
template <class T>
class CurrentValueSubject : public std::enable_shared_from_this<CurrentValueSubject<T>> {
public:
    using Output = T;

    explicit CurrentValueSubject(T initial) : value_(std::move(initial)) {}
    static std::shared_ptr<CurrentValueSubject> create(T initial) {
        return std::make_shared<CurrentValueSubject>(std::move(initial));
    }

    const T& value() const { return value_; }

    void send(const T& value) {
        if (completed_) return;
        // Deliver a copy: a receiver may send again, replacing `value_` mid-delivery.
        T delivered = value;
        value_ = delivered;
        list_.deliver(delivered);
    }

    void sendCompletion() {
        if (completed_) return;
        completed_ = true;
        list_.finish();
    }

    AnyCancellable subscribe(Subscriber<T> subscriber) {
        if (completed_) {
            subscriber.sendFinished();
            return AnyCancellable();
        }
        auto id = list_.add(std::move(subscriber));
        auto handle = detail::SubscriberList<T>::handle(this->weak_from_this(), id);
        // Deliver a copy: the receiver may send a new value while it handles this one.
        T current = value_;
        list_.deliverTo(id, current);
        return handle;
    }

    /// A publisher over this subject; it keeps the subject alive.
    AnyPublisher<T> eraseToAnyPublisher() {
        auto self = this->shared_from_this();
        return AnyPublisher<T>([self](Subscriber<T> s) { return self->subscribe(std::move(s)); });
    }

    detail::SubscriberList<T>& list() { return list_; }

private:
    T value_;
    bool completed_ = false;
    detail::SubscriberList<T> list_;
};

}  // namespace zuvo
