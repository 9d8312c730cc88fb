#pragma once

namespace zuvo {

/// A width and a height. Equality is per dimension, while the ordering compares areas, so
/// 1x4 and 2x2 are unequal yet neither is smaller than the other.
struct Size {
    double width = 0;
    double height = 0;

    double area() const { return width * height; }

    friend bool operator==(const Size&, const Size&) = default;
    friend bool operator<(const Size& a, const Size& b) { return a.area() < b.area(); }
    friend bool operator<=(const Size& a, const Size& b) { return a.area() <= b.area(); }
    friend bool operator>(const Size& a, const Size& b) { return a.area() > b.area(); }
    friend bool operator>=(const Size& a, const Size& b) { return a.area() >= b.area(); }
};

}  // namespace zuvo
