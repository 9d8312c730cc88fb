#pragma once

#include "Packages/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Packages/ZuvoFoundation/Combine/SubscriberList.h"

#include <mutex>
#include <optional>

namespace zuvo {

/// A single-result publisher whose work starts when it is made, not when it is subscribed.
/// Every subscriber receives the one result (at once, if it is already there), then the
/// completion. The first fulfilment wins; later ones are ignored.
template <class T>
class Future {
public:
    using Promise = std::function<void(T)>;

    static AnyPublisher<T> create(const std::function<void(Promise)>& work) {
        auto state = std::make_shared<State>();
        work([state](T result) { state->fulfil(std::move(result)); });
        return AnyPublisher<T>([state](Subscriber<T> subscriber) { return state->attach(std::move(subscriber)); });
    }

private:
    struct State : std::enable_shared_from_this<State> {
        void fulfil(T value) {
            {
                std::lock_guard lock(mutex);
                if (result) return;
                result = std::move(value);
            }
            list->deliver(*result);
            list->finish();
        }

        AnyCancellable attach(Subscriber<T> subscriber) {
            std::unique_lock lock(mutex);
            if (result) {
                lock.unlock();
                subscriber.sendValue(*result);
                subscriber.sendFinished();
                return AnyCancellable();
            }
            auto slot = list->add(std::move(subscriber));
            return list->handle(slot);
        }

        std::mutex mutex;
        std::optional<T> result;
        std::shared_ptr<detail::SubscriberList<T>> list = std::make_shared<detail::SubscriberList<T>>();
    };
};

}  // namespace zuvo
