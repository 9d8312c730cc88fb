/*
 * Lets several subscribers use one upstream subscription. The publisher from `share()` holds one
 * state, and each subscription goes through `attach`, which lists the subscriber and connects
 * upstream when the count leaves zero. Upstream values then pass through the list. Cancelling
 * removes the slot and calls `detach`, which ends the connection when the count is back at zero,
 * so a later subscriber connects anew.
 */
#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/ZuvoFoundation/Combine/SubscriberList.h"

#include <mutex>

namespace zuvo::detail {

template <class T>
struct ShareState : std::enable_shared_from_this<ShareState<T>> {
    explicit ShareState(AnyPublisher<T> upstream) : upstream(std::move(upstream)) {}

    AnyCancellable attach(Subscriber<T> subscriber) {
        // Listed before connecting, so values that upstream sends during `subscribe` reach this
        // first subscriber.
        auto slot = list().add(std::move(subscriber));
        bool connect;
        {
            std::lock_guard lock(mutex);
            connect = subscribers++ == 0;
        }
        if (connect) {
            // Weak, because this state owns the connection and a strong capture could keep both
            // alive in a cycle.
            std::weak_ptr<ShareState> weak = this->shared_from_this();
            auto connection = upstream.subscribe(Subscriber<T>{
                [weak](const T& v) {
                    if (auto self = weak.lock()) self->list().deliver(v);
                },
                [weak] {
                    if (auto self = weak.lock()) self->list().finish();
                }});
            std::lock_guard lock(mutex);
            this->connection = std::move(connection);
        }
        // The subscription keeps the shared state, as a subscription keeps its publisher: a
        // publisher shared only for one chain (`p.share().sink(...)`) goes on delivering.
        std::shared_ptr<ShareState> self = this->shared_from_this();
        auto handle = std::make_shared<AnyCancellable>(detail::SubscriberList<T>::handle(std::weak_ptr<ShareState>(self), slot));
        return AnyCancellable([self, handle] {
            handle->cancel();
            self->detach();
        });
    }

    void detach() {
        AnyCancellable ending;
        {
            std::lock_guard lock(mutex);
            if (--subscribers > 0) return;
            // Moved out so that `cancel` runs after the non-recursive mutex is released.
            ending = std::move(connection);
        }
        ending.cancel();
    }

    SubscriberList<T>& list() { return subscribers_; }

    AnyPublisher<T> upstream;
    SubscriberList<T> subscribers_;
    std::mutex mutex;
    std::size_t subscribers = 0;
    AnyCancellable connection;
};

}  // namespace zuvo::detail

namespace zuvo {

template <class T>
AnyPublisher<T> AnyPublisher<T>::share() const {
    auto state = std::make_shared<detail::ShareState<T>>(*this);
    return AnyPublisher<T>([state](Subscriber<T> subscriber) { return state->attach(std::move(subscriber)); });
}

}  // namespace zuvo
