#pragma once

#include <optional>

namespace zuvo {

/// True when a value is present.
template <class T>
bool isExist(const std::optional<T>& optional) {
    return optional.has_value();
}

/// The value if present, else the factory's result (the factory runs only then).
template <class T, class F>
T orCreate(const std::optional<T>& optional, F factory) {
    return optional ? *optional : static_cast<T>(factory());
}

/// The case of `R` named by the raw value, else the factory's result
/// (when the raw value is absent or names no case). `R::fromRawValue` builds the case.
template <class R, class Raw, class F>
R orTypedCreate(const std::optional<Raw>& raw, F factory) {
    if (raw) {
        if (auto typed = R::fromRawValue(*raw)) return *typed;
    }
    return static_cast<R>(factory());
}

}  // namespace zuvo
