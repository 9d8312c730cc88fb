#pragma once

namespace zuvo::ui {

/// A colour in device RGB with straight (not premultiplied) alpha, components in 0...1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    /// A grey of the given white level.
    static Color white(double level, double a = 1) { return {level, level, level, a}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    bool isClear() const { return alpha <= 0; }

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace zuvo::ui
