/*
 * Holds an optional value in a shared current-value subject and hands out read-only views of it.
 * Ordinary sends, including those that compute the new value from the old one, pass through one
 * comparison that drops unchanged values. The underlying subject itself never compares.
 */
#pragma once

#include "Core/ZuvoFoundation/Combine/CurrentValueSubject.h"
#include "Core/ZuvoFoundation/Combine/OptValue.h"

#include <concepts>
#include <memory>
#include <optional>

namespace zuvo {

/// Owner side of an `OptValue<T>`. Two absent values are equal; absent and present differ;
/// two present values compare by `T`'s equality.
template <class T>
class OptValueSubject {
public:
    using Output = std::optional<T>;

    explicit OptValueSubject(std::optional<T> initial = std::nullopt)
        : subject_(CurrentValueSubject<std::optional<T>>::create(std::move(initial))) {}

    std::optional<T> value() const { return subject_->value(); }
    OptValue<T> wrappedValue() const { return OptValue<T>(subject_->eraseToAnyPublisher()); }

    // Without equality on `T` the check is compiled out and every send delivers, even absent after
    // absent.
    void send(const std::optional<T>& value) {
        if constexpr (std::equality_comparable<T>) {
            if (subject_->value() == value) return;
        }
        subject_->send(value);
    }

    // Delivers even an equal value, for when subscribers must run again.
    void sendWithoutCompare(const std::optional<T>& value) { subject_->send(value); }

    template <class F>
        requires std::invocable<F, const std::optional<T>&> &&
                 std::convertible_to<std::invoke_result_t<F, const std::optional<T>&>, std::optional<T>>
    void send(F transform) {
        // The result goes through the comparing `send`: with 3 held, returning 4 delivers 4, while
        // returning 3 delivers nothing.
        send(static_cast<std::optional<T>>(transform(subject_->value())));
    }

    void sendCompletion() { subject_->sendCompletion(); }

    AnyCancellable subscribe(Subscriber<std::optional<T>> subscriber) const {
        return subject_->subscribe(std::move(subscriber));
    }

    // Values sent directly through this pointer skip the comparison.
    const std::shared_ptr<CurrentValueSubject<std::optional<T>>>& subject() const { return subject_; }

private:
    std::shared_ptr<CurrentValueSubject<std::optional<T>>> subject_;
};

}  // namespace zuvo
