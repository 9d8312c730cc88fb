#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/ZuvoFoundation/Combine/ValueType.h"

#include <optional>
#include <type_traits>

namespace zuvo {

namespace detail {
template <class M>
struct Flatten {
    using type = std::optional<M>;
    static type wrap(const M& m) { return m; }
};
template <class M>
struct Flatten<std::optional<M>> {
    using type = std::optional<M>;
    static type wrap(const std::optional<M>& m) { return m; }
};
}  // namespace detail

/// Read-only view of a value that may be absent. `value()` (also `v()` and the call
/// operator) is absent when nothing was delivered synchronously or the value is absent.
template <class T>
class OptValue : public AnyPublisher<std::optional<T>>, public ValueType {
public:
    explicit OptValue(AnyPublisher<std::optional<T>> impl) : AnyPublisher<std::optional<T>>(std::move(impl)) {}

    std::optional<T> value() const {
        std::optional<T> slot;
        {
            auto probe = this->sink([&slot](const std::optional<T>& v) { slot = v; });
        }
        return slot;
    }
    std::optional<T> v() const { return value(); }
    std::optional<T> operator()() const { return value(); }

    /// Member lookup through the value: absent when the value is absent; a member that is
    /// itself optional is flattened.
    template <class M, class C = T>
        requires std::is_class_v<C>
    typename detail::Flatten<std::remove_cvref_t<M>>::type member(M C::*field) const {
        auto current = value();
        if (!current) return std::nullopt;
        return detail::Flatten<std::remove_cvref_t<M>>::wrap((*current).*field);
    }
};

template <class T>
    requires std::equality_comparable<T>
bool operator==(const OptValue<T>& lhs, const std::optional<T>& rhs) {
    return lhs.value() == rhs;
}

template <class T>
    requires std::equality_comparable<T>
bool operator==(const std::optional<T>& lhs, const OptValue<T>& rhs) {
    return lhs == rhs.value();
}

}  // namespace zuvo
