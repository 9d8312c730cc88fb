#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/ZuvoFoundation/Combine/CurrentValueSubject.h"
#include "Core/ZuvoFoundation/Combine/ValueType.h"

#include <optional>

namespace zuvo {

/// Read-only view of a changing value: subscribe to it, or read it synchronously.
/// `view->member` reads a member of the current value.
template <class T>
class Value : public AnyPublisher<T>, public ValueType {
public:
    explicit Value(AnyPublisher<T> impl) : AnyPublisher<T>(std::move(impl)) {}

    /// A value that never changes: each subscriber gets `value` at once, and nothing after.
    static Value constant(T value) { return Value(CurrentValueSubject<T>::create(std::move(value))->eraseToAnyPublisher()); }

    /// The current value: the last one delivered during a temporary subscription.
    T value() const {
        std::optional<T> slot;
        {
            auto probe = this->sink([&slot](const T& v) { slot = v; });
        }
        if (!slot) detail::valueWithoutCurrent();
        return std::move(*slot);
    }
    T current() const { return value(); }
    T operator()() const { return value(); }

    detail::ArrowProxy<T> operator->() const { return detail::ArrowProxy<T>(value()); }
};

template <class T>
    requires std::equality_comparable<T>
bool operator==(const Value<T>& lhs, const T& rhs) {
    return lhs.value() == rhs;
}

template <class T>
    requires std::equality_comparable<T>
bool operator==(const T& lhs, const Value<T>& rhs) {
    return lhs == rhs.value();
}

}  // namespace zuvo
