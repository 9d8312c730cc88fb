#pragma once

#include "Core/ZuvoFoundation/Combine/CurrentValueSubject.h"
#include "Core/ZuvoFoundation/Combine/Value.h"

#include <concepts>
#include <memory>

namespace zuvo {

/// Owner side of a `Value<T>`, used as the storage of an observable property: the owner keeps
/// it as `_name` and exposes `wrappedValue()` as `name`. Copies share one subject (it is a
/// reference type). Like every subject it takes no locks: sends, subscriptions and reads of
/// one subject happen on one thread at a time (for the kit's state, the main queue).
template <class T>
class ValueSubject {
public:
    using Output = T;

    explicit ValueSubject(T initial) : subject_(CurrentValueSubject<T>::create(std::move(initial))) {}

    T value() const { return subject_->value(); }
    Value<T> wrappedValue() const { return Value<T>(subject_->eraseToAnyPublisher()); }

    /// Delivers `value` unless it equals the current one (types without `==` always deliver).
    void send(const T& value) {
        if constexpr (std::equality_comparable<T>) {
            if (subject_->value() == value) return;
        }
        subject_->send(value);
    }

    /// Always delivers, even a value equal to the current one.
    void sendWithoutCompare(const T& value) { subject_->send(value); }

    /// Computes the new value from the current one, then sends it under the rule of `send`.
    template <class F>
        requires std::invocable<F, const T&> && std::convertible_to<std::invoke_result_t<F, const T&>, T>
    void send(F transform) {
        send(static_cast<T>(transform(subject_->value())));
    }

    void sendCompletion() { subject_->sendCompletion(); }

    /// Subscribes to the wrapped subject: the current value at once, then each one sent, on the
    /// sender's thread, until the handle ends.
    AnyCancellable subscribe(Subscriber<T> subscriber) const { return subject_->subscribe(std::move(subscriber)); }

    const std::shared_ptr<CurrentValueSubject<T>>& subject() const { return subject_; }

private:
    std::shared_ptr<CurrentValueSubject<T>> subject_;
};

}  // namespace zuvo
