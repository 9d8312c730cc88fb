#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Core/ZuvoFoundation/Combine/Subscriber.h"
#include "Core/Dispatch/Queue.h"

#include <atomic>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace zuvo {

template <class T>
class AnyPublisher;

template <class P>
concept PublisherType = requires { typename P::Output; } &&
                        std::derived_from<P, AnyPublisher<typename P::Output>>;

/// A type-erased stream of `T` that never fails. Subscribing returns the handle that ends
/// the subscription. Operators return new publishers; each subscription to an operator
/// subscribes upstream anew (except `share()`).
template <class T>
class AnyPublisher {
public:
    using Output = T;
    using SubscribeFunction = std::function<AnyCancellable(Subscriber<T>)>;

    /// A publisher that never delivers anything.
    AnyPublisher() : subscribe_([](Subscriber<T>) { return AnyCancellable(); }) {}
    explicit AnyPublisher(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}

    /// Starts one subscription: values and the completion reach `subscriber` on whatever thread
    /// the upstream sends them (use `receiveOn` to move them), until the handle is cancelled or
    /// destroyed.
    AnyCancellable subscribe(Subscriber<T> subscriber) const { return subscribe_(std::move(subscriber)); }

    /// Subscribes a subject (anything with `send(const T&)`): every value is sent into it.
    template <class S>
        requires requires(S& s, const T& v) { s.send(v); }
    AnyCancellable subscribe(std::shared_ptr<S> subject) const {
        return subscribe(Subscriber<T>{[subject](const T& v) { subject->send(v); }, {}});
    }

    AnyCancellable sink(std::function<void(const T&)> receive) const {
        return subscribe(Subscriber<T>{std::move(receive), {}});
    }
    AnyCancellable sink(std::function<void(const T&)> receive, std::function<void()> finished) const {
        return subscribe(Subscriber<T>{std::move(receive), std::move(finished)});
    }

    AnyPublisher eraseToAnyPublisher() const { return *this; }

    /// Skips the first `count` values of each subscription.
    AnyPublisher dropFirst(std::size_t count = 1) const {
        auto upstream = *this;
        return AnyPublisher([upstream, count](Subscriber<T> downstream) {
            auto seen = std::make_shared<std::size_t>(0);
            return upstream.subscribe(Subscriber<T>{
                [downstream, seen, count](const T& v) {
                    if (*seen < count) {
                        ++*seen;
                        return;
                    }
                    downstream.sendValue(v);
                },
                downstream.finished});
        });
    }

    /// Drops a value equal to the one delivered just before it.
    AnyPublisher removeDuplicates() const
        requires std::equality_comparable<T>
    {
        auto upstream = *this;
        return AnyPublisher([upstream](Subscriber<T> downstream) {
            auto last = std::make_shared<std::optional<T>>();
            return upstream.subscribe(Subscriber<T>{
                [downstream, last](const T& v) {
                    if (*last && **last == v) return;
                    *last = v;
                    downstream.sendValue(v);
                },
                downstream.finished});
        });
    }

    AnyPublisher filter(std::function<bool(const T&)> isIncluded) const {
        auto upstream = *this;
        return AnyPublisher([upstream, isIncluded](Subscriber<T> downstream) {
            return upstream.subscribe(Subscriber<T>{
                [downstream, isIncluded](const T& v) {
                    if (isIncluded(v)) downstream.sendValue(v);
                },
                downstream.finished});
        });
    }

    template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
    AnyPublisher<U> map(F transform) const {
        auto upstream = *this;
        return AnyPublisher<U>([upstream, transform](Subscriber<U> downstream) {
            return upstream.subscribe(Subscriber<T>{
                [downstream, transform](const T& v) { downstream.sendValue(transform(v)); },
                downstream.finished});
        });
    }

    /// Delivers each value and the completion later, on `queue`, never inside the sender's
    /// call. Nothing is delivered once the subscription is cancelled. `queue` must outlive
    /// the subscription (the main queue always does).
    AnyPublisher receiveOn(dispatch::Queue& queue) const {
        auto upstream = *this;
        dispatch::Queue* target = &queue;
        return AnyPublisher([upstream, target](Subscriber<T> downstream) {
            auto alive = std::make_shared<std::atomic<bool>>(true);
            auto inner = std::make_shared<AnyCancellable>(upstream.subscribe(Subscriber<T>{
                [downstream, alive, target](const T& v) {
                    target->async([downstream, alive, v] {
                        if (alive->load()) downstream.sendValue(v);
                    });
                },
                [downstream, alive, target] {
                    target->async([downstream, alive] {
                        if (alive->load()) downstream.sendFinished();
                    });
                }}));
            return AnyCancellable([alive, inner] {
                alive->store(false);
                inner->cancel();
            });
        });
    }

    /// One upstream subscription shared by all current subscribers: made when the first one
    /// subscribes, ended when the last one cancels. Later subscribers see only later values.
    AnyPublisher share() const;

private:
    SubscribeFunction subscribe_;
};

}  // namespace zuvo

#include "Core/ZuvoFoundation/Combine/Share.h"
