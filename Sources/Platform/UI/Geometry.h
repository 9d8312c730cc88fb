/*
 * Provides the plain value types for layout and drawing: points, sizes, insets, rectangles and
 * affine transforms. They hold no shared state, and their operations return new values instead of
 * changing the object. Rectangles may carry negative sizes, which the edge accessors put in order.
 * Transforms are built up by concatenation, where the order of the operands decides which step a
 * point meets first.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace zuvo::ui {

/// The toolkit's length type: points, double precision.
using Length = double;

struct Point {
    Length x = 0;
    Length y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    Length width = 0;
    Length height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    Length top = 0;
    Length left = 0;
    Length bottom = 0;
    Length right = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// The stored size may be negative. The min, max, width() and height() accessors normalise it,
// while isEmpty() looks at the raw sign: Rect(10, 0, -4, 5) spans x from 6 to 10 with a width() of
// 4, yet counts as empty.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(Length x, Length y, Length w, Length h) : origin{x, y}, size{w, h} {}

    Length minX() const { return std::min(origin.x, origin.x + size.width); }
    Length minY() const { return std::min(origin.y, origin.y + size.height); }
    Length maxX() const { return std::max(origin.x, origin.x + size.width); }
    Length maxY() const { return std::max(origin.y, origin.y + size.height); }
    // Also right for a negative size: an origin of 10 and a width of -4 give 8, the middle of 6 to
    // 10.
    Length midX() const { return origin.x + size.width / 2; }
    Length midY() const { return origin.y + size.height / 2; }
    Length width() const { return std::abs(size.width); }
    Length height() const { return std::abs(size.height); }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    /// Half-open containment, as hit testing wants it: the far edges are outside.
    bool contains(Point p) const {
        // With neighbours spanning 0 to 10 and 10 to 20, a point at x = 10 belongs to the second
        // alone. A rect of zero width or height contains nothing.
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    // Negative amounts grow the rect. Insetting by more than half the size leaves a negative one:
    // a width of 10 inset by 8 becomes -6. Test isEmpty() before using width(), which would report
    // 6.
    Rect insetBy(Length dx, Length dy) const {
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    Rect inset(const EdgeInsets& i) const {
        return {origin.x + i.left, origin.y + i.top, size.width - i.left - i.right,
                size.height - i.top - i.bottom};
    }
    Rect intersection(const Rect& o) const {
        Length x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        Length x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // Rects that merely touch share no area and give the default rect at the origin, not a
        // thin one at the shared edge.
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Rect unionWith(const Rect& o) const {
        // Empty rects are skipped, so a union can be accumulated from a default Rect without
        // pulling in the origin.
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        Length x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        Length x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

/// A 2D affine transform with the platform convention: a point maps to
/// (a*x + c*y + tx, b*x + d*y + ty). The builder methods prepend, like their platform
/// counterparts: `t.rotated(r)` rotates the point first, then applies `t`.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    static Transform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform makeRotation(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        // Positive angles turn the x axis towards the y axis: a quarter turn takes (1, 0) to about
        // (0, 1).
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Transform makeTranslation(double x, double y) { return {1, 0, 0, 1, x, y}; }

    /// `first` then `second`.
    static Transform concat(const Transform& first, const Transform& second) {
        // The order matters. Scaling by 2 and then moving by 10 takes x = 3 to 16; moving first
        // and then scaling takes it to 26.
        return {first.a * second.a + first.b * second.c,
                first.a * second.b + first.b * second.d,
                first.c * second.a + first.d * second.c,
                first.c * second.b + first.d * second.d,
                first.tx * second.a + first.ty * second.c + second.tx,
                first.tx * second.b + first.ty * second.d + second.ty};
    }

    Transform scaled(double sx, double sy) const { return concat(makeScale(sx, sy), *this); }
    Transform rotated(double radians) const { return concat(makeRotation(radians), *this); }
    Transform translated(double x, double y) const { return concat(makeTranslation(x, y), *this); }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // An exact comparison: a rotation by a full turn leaves tiny rounding residues and does not
    // count as identity.
    bool isIdentity() const { return *this == Transform{}; }
    double determinant() const { return a * d - b * c; }
    Transform inverted() const {
        double det = determinant();
        // A nearly singular transform, such as a uniform scale of 1e-7 with a determinant of
        // 1e-14, has no usable inverse and is returned unchanged.
        if (std::abs(det) < 1e-12) return *this;
        // For a scale of 2 and a move of 10, the determinant is 4, `a` becomes 0.5 and tx becomes
        // -5, so 16 maps back to 3.
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    friend bool operator==(const Transform&, const Transform&) = default;
};

}  // namespace zuvo::ui
