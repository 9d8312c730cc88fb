/*
 * Wraps a shared passthrough subject so that its owner can send while others get only a read-only
 * event stream.
 */
#pragma once

#include "Core/ZuvoFoundation/Combine/Event.h"
#include "Core/ZuvoFoundation/Combine/PassthroughSubject.h"

namespace zuvo {

/// Owner side of an `Event<T>`: `send` delivers to the current subscribers, storing nothing.
template <class T>
class EventSubject {
public:
    using Output = T;

    EventSubject() : subject_(PassthroughSubject<T>::create()) {}

    // The event's publisher holds the subject by shared pointer, so it stays usable after this
    // owner is gone.
    Event<T> wrappedValue() const { return Event<T>(subject_->eraseToAnyPublisher()); }
    void send(const T& value) { subject_->send(value); }
    void sendCompletion() { subject_->sendCompletion(); }
    AnyCancellable subscribe(Subscriber<T> subscriber) const { return subject_->subscribe(std::move(subscriber)); }

    const std::shared_ptr<PassthroughSubject<T>>& subject() const { return subject_; }

private:
    // Copies of this object share the one subject and therefore its subscribers.
    std::shared_ptr<PassthroughSubject<T>> subject_;
};

}  // namespace zuvo
