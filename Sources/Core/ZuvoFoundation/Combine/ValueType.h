#pragma once

#include <cstdio>
#include <cstdlib>

namespace zuvo {

/// Marker of read-only views of a changing value (`Value`, `OptValue`).
struct ValueType {};
/// Marker of read-only event streams (`Event`).
struct EventType {};

namespace detail {

/// Reading a `Value` that did not deliver during subscription breaks its contract: every
/// value the kit reads synchronously is built over a subject, a constant or an observation
/// that reports its current value first.
[[noreturn]] inline void valueWithoutCurrent() {
    std::fputs("zuvo: Value read synchronously, but its publisher delivered no current value\n", stderr);
    std::abort();
}

/// Holds a copy of a value so that `view->member` reads a member of the current value.
template <class T>
class ArrowProxy {
public:
    explicit ArrowProxy(T value) : value_(std::move(value)) {}
    const T* operator->() const { return &value_; }

private:
    T value_;
};

}  // namespace detail
}  // namespace zuvo
