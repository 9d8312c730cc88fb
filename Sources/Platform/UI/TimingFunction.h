#pragma once

#include <cmath>

namespace zuvo::ui {

/// A cubic Bézier timing curve from (0, 0) to (1, 1) with two control points, as animation
/// curves are usually given.
struct TimingFunction {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;

    static TimingFunction linear() { return {0, 0, 1, 1}; }
    static TimingFunction easeIn() { return {0.42, 0, 1, 1}; }
    static TimingFunction easeOut() { return {0, 0, 0.58, 1}; }
    static TimingFunction easeInOut() { return {0.42, 0, 0.58, 1}; }

    /// Progress (0...1) at the fraction `t` (0...1) of the duration.
    double evaluate(double t) const {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        // Solve x(s) = t for the curve parameter s by bisection (x is monotonic), then y(s).
        double lo = 0, hi = 1, s = t;
        for (int i = 0; i < 40; ++i) {
            s = (lo + hi) / 2;
            if (bezier(s, x1, x2) < t) lo = s; else hi = s;
        }
        return bezier(s, y1, y2);
    }

private:
    static double bezier(double s, double p1, double p2) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    }
};

}  // namespace zuvo::ui
