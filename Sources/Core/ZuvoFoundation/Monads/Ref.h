#pragma once

#include <memory>
#include <optional>

namespace zuvo {

/// A shared mutable cell, so that closures and several owners see one value. Unsynchronised.
template <class T>
class Ref {
public:
    explicit Ref(T value) : value(std::move(value)) {}
    static std::shared_ptr<Ref> create(T value) { return std::make_shared<Ref>(std::move(value)); }

    T value;
};

/// The same for a value that may be absent; the constructor stores its argument as given.
template <class T>
class OptionalRef {
public:
    explicit OptionalRef(std::optional<T> value = std::nullopt) : value(std::move(value)) {}
    static std::shared_ptr<OptionalRef> create(std::optional<T> value = std::nullopt) {
        return std::make_shared<OptionalRef>(std::move(value));
    }

    std::optional<T> value;
};

}  // namespace zuvo
