#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace zuvo {

/// A single-result publisher whose work starts when it is made, not when it is subscribed.
/// Every subscriber receives the one result (at once, if it is already there), then the
/// completion. The first fulfilment wins; later ones are ignored. Unlike the subjects, a
/// future may be fulfilled on any thread: the result is delivered on the fulfilling thread
/// (or on the subscribing thread when it is already there).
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
    struct Entry {
        explicit Entry(Subscriber<T> subscriber) : subscriber(std::move(subscriber)) {}
        Subscriber<T> subscriber;
        std::atomic<bool> active{true};
    };

    struct State {
        void fulfil(T value) {
            std::vector<std::shared_ptr<Entry>> waiting;
            {
                std::lock_guard lock(mutex);
                if (result) return;
                result = std::move(value);
                waiting.swap(entries);
            }
            for (auto& entry : waiting) deliver(*entry);
        }

        AnyCancellable attach(Subscriber<T> subscriber) {
            auto entry = std::make_shared<Entry>(std::move(subscriber));
            {
                std::lock_guard lock(mutex);
                if (!result) {
                    entries.push_back(entry);
                    return AnyCancellable([entry] { entry->active = false; });
                }
            }
            deliver(*entry);
            return AnyCancellable();
        }

        void deliver(Entry& entry) {
            if (!entry.active) return;
            entry.subscriber.sendValue(*result);
            if (entry.active) entry.subscriber.sendFinished();
        }

        std::mutex mutex;
        std::optional<T> result;
        std::vector<std::shared_ptr<Entry>> entries;
    };
};

}  // namespace zuvo
