/*
 * Joins several streams into one stream of tuples. Subscribing allocates a shared state and then
 * subscribes to the sources one after another. Each source callback stores its value in its own
 * slot under the mutex, copies the tuple out once no slot is empty, and sends it downstream after
 * unlocking. The returned handle cancels all source subscriptions.
 */
#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"

#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

namespace zuvo {

namespace detail {

template <class... Ts>
struct CombineLatestState {
    std::mutex mutex;
    // One slot per source, empty until that source first delivers. Guarded by `mutex`, as is
    // `finished`.
    std::tuple<std::optional<Ts>...> latest;
    std::size_t finished = 0;

    bool complete() const {
        return std::apply([](const auto&... v) { return (v.has_value() && ...); }, latest);
    }
    // Dereferences every slot, so call it only after `complete()` returned true, under the same
    // lock.
    std::tuple<Ts...> values() const {
        return std::apply([](const auto&... v) { return std::tuple<Ts...>(*v...); }, latest);
    }
};

}  // namespace detail

/// Delivers the tuple of the latest values once every publisher has delivered, and again on
/// each later value of any of them. Finishes when all of them have finished.
template <class... Ts>
AnyPublisher<std::tuple<Ts...>> combineLatest(const AnyPublisher<Ts>&... publishers) {
    auto sources = std::make_tuple(publishers...);
    return AnyPublisher<std::tuple<Ts...>>([sources](Subscriber<std::tuple<Ts...>> downstream) {
        // Made per subscription, so two subscribers never share latest values or the finished
        // count.
        auto state = std::make_shared<detail::CombineLatestState<Ts...>>();
        auto handles = std::make_shared<std::vector<AnyCancellable>>();
        auto subscribeOne = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
            using T = std::tuple_element_t<I, std::tuple<Ts...>>;
            handles->push_back(std::get<I>(sources).subscribe(Subscriber<T>{
                [state, downstream](const T& v) {
                    std::optional<std::tuple<Ts...>> out;
                    {
                        std::lock_guard lock(state->mutex);
                        std::get<I>(state->latest) = v;
                        if (state->complete()) out = state->values();
                    }
                    // Sent outside the lock: a receiver that synchronously sends into a source
                    // re-enters this callback, and the non-recursive mutex would deadlock.
                    if (out) downstream.sendValue(*out);
                },
                [state, downstream] {
                    bool all;
                    {
                        std::lock_guard lock(state->mutex);
                        all = ++state->finished == sizeof...(Ts);
                    }
                    if (all) downstream.sendFinished();
                }}));
        };
        // Subscribes in argument order. With two current-value sources holding 1 and 2, the first
        // fills its slot silently and the second triggers (1, 2) during the subscription call.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (subscribeOne(std::integral_constant<std::size_t, I>{}), ...);
        }(std::index_sequence_for<Ts...>{});
        return AnyCancellable([handles] {
            for (auto& h : *handles) h.cancel();
        });
    });
}

}  // namespace zuvo
