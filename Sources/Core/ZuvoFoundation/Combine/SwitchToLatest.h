/*
 * Subscribes to the outer publisher and forwards values from its newest inner publisher. The outer
 * receiver, the inner receivers and the returned handle share one state: the current inner
 * subscription and a generation number that tells which inner publisher may still deliver.
 */
#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"

#include <mutex>

namespace zuvo {

/// Flattens a stream of publishers: each new inner publisher replaces (and cancels) the
/// subscription to the previous one, so values come only from the latest.
template <class T>
AnyPublisher<T> switchToLatest(const AnyPublisher<AnyPublisher<T>>& outer) {
    return AnyPublisher<T>([outer](Subscriber<T> downstream) {
        struct State {
            std::mutex mutex;
            std::uint64_t generation = 0;
            AnyCancellable inner;
        };
        auto state = std::make_shared<State>();
        auto outerHandle = std::make_shared<AnyCancellable>(outer.subscribe(Subscriber<AnyPublisher<T>>{
            [state, downstream](const AnyPublisher<T>& inner) {
                std::uint64_t generation;
                AnyCancellable previous;
                {
                    std::lock_guard lock(state->mutex);
                    // Raised before the old subscription is cancelled, so its late values are
                    // already stale: an inner started as 1 stops delivering once this is 2.
                    generation = ++state->generation;
                    previous = std::move(state->inner);
                }
                previous.cancel();
                auto handle = inner.subscribe(Subscriber<T>{[state, downstream, generation](const T& v) {
                    {
                        std::lock_guard lock(state->mutex);
                        // The lock ends before sending, so downstream may cancel or trigger a
                        // switch from its receiver.
                        if (state->generation != generation) return;
                    }
                    downstream.sendValue(v);
                }, {}});
                std::lock_guard lock(state->mutex);
                // A newer inner or a cancel may have come while `subscribe` ran; this handle must
                // not overwrite that state.
                if (state->generation == generation) state->inner = std::move(handle);
            },
            downstream.finished}));
        return AnyCancellable([state, outerHandle] {
            outerHandle->cancel();
            AnyCancellable inner;
            {
                std::lock_guard lock(state->mutex);
                ++state->generation;
                inner = std::move(state->inner);
            }
            inner.cancel();
        });
    });
}

}  // namespace zuvo
