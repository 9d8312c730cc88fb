#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/ZuvoFoundation/Combine/SubscriberList.h"

namespace zuvo {

/// Stores nothing: `send` delivers synchronously to the subscribers present at that moment.
/// It takes no locks: use a subject from one thread at a time.
template <class T>
class PassthroughSubject : public std::enable_shared_from_this<PassthroughSubject<T>> {
public:
    using Output = T;

    static std::shared_ptr<PassthroughSubject> create() { return std::make_shared<PassthroughSubject>(); }

    void send(const T& value) {
        if (!completed_) list_.deliver(value);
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
        return detail::SubscriberList<T>::handle(this->weak_from_this(), list_.add(std::move(subscriber)));
    }

    AnyPublisher<T> eraseToAnyPublisher() {
        auto self = this->shared_from_this();
        return AnyPublisher<T>([self](Subscriber<T> s) { return self->subscribe(std::move(s)); });
    }

    detail::SubscriberList<T>& list() { return list_; }

private:
    bool completed_ = false;
    detail::SubscriberList<T> list_;
};

}  // namespace zuvo
