#pragma once

#include <cstddef>
#include <optional>
#include <unordered_set>
#include <vector>

namespace zuvo {

/// The element at `index`, or absent when it is negative or past the end (never undefined).
template <class T>
std::optional<T> at(const std::vector<T>& array, std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return std::nullopt;
    return array[static_cast<std::size_t>(index)];
}

/// The elements without repetitions, through a hash set (order unspecified).
template <class T>
std::vector<T> distinct(const std::vector<T>& array) {
    std::unordered_set<T> unique(array.begin(), array.end());
    return std::vector<T>(unique.begin(), unique.end());
}

/// True when the predicate holds for every element (true when empty); stops
/// at the first failure.
template <class Sequence, class Predicate>
bool allWhere(const Sequence& sequence, Predicate predicate) {
    for (const auto& element : sequence) {
        if (!predicate(element)) return false;
    }
    return true;
}

}  // namespace zuvo
