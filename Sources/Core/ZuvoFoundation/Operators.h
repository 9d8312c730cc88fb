#pragma once

// The foundation's operators, spelled as named functions:
//   a >>- f   andThen(a, f)   absent when `a` is absent, else f(*a) (an optional)
//   a >>> f   pipe(a, f)      f(a), pipe forward
//   f <<< a   apply(f, a)     f(a)
//   x +/- d   plusMinus(x, d) the closed range [x - d, x + d]; d must not be negative

#include <cassert>
#include <optional>
#include <type_traits>

namespace zuvo {

template <class A, class F>
auto andThen(const std::optional<A>& value, F function) -> decltype(function(*value)) {
    if (!value) return std::nullopt;
    return function(*value);
}

template <class A, class F>
auto pipe(A&& value, F function) -> decltype(function(std::forward<A>(value))) {
    return function(std::forward<A>(value));
}

template <class F, class A>
auto apply(F function, A&& value) -> decltype(function(std::forward<A>(value))) {
    return function(std::forward<A>(value));
}

/// A closed range of an ordered type.
template <class T>
struct ClosedRange {
    T lowerBound;
    T upperBound;

    bool contains(const T& value) const { return lowerBound <= value && value <= upperBound; }
    friend bool operator==(const ClosedRange&, const ClosedRange&) = default;
};

template <class T>
    requires std::is_arithmetic_v<T>
ClosedRange<T> plusMinus(T x, T d) {
    assert(d >= 0);
    return ClosedRange<T>{static_cast<T>(x - d), static_cast<T>(x + d)};
}

}  // namespace zuvo
