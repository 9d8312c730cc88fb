#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace zuvo::ui {

/// Colours at relative locations (0...1) along a gradient.
struct LinearGradient {
    std::vector<Color> colors;
    std::vector<double> locations;
};

enum GradientDrawingOptions : unsigned {
    gradientDrawsNone = 0,
    gradientDrawsBeforeStartLocation = 1,
    gradientDrawsAfterEndLocation = 2,
};

/// The drawing surface handed to custom drawing: a cairo context whose user space is the
/// drawing view's bounds space, in points. `cairo()` gives the context itself for anything
/// the helpers do not cover.
class GraphicsContext {
public:
    GraphicsContext(cairo_t* cairo, double scale) : cairo_(cairo), scale_(scale) {}

    cairo_t* cairo() const { return cairo_; }
    /// Device pixels per point of the target.
    double scale() const { return scale_; }

    void save();
    void restore();
    void translate(Length x, Length y);
    void concat(const Transform& transform);
    void clip(const Rect& rect);
    void clipRoundedRect(const Rect& rect, Length radius);

    void fill(const Rect& rect, const Color& color);
    void fillRoundedRect(const Rect& rect, Length radius, const Color& color);
    void fillEllipse(const Rect& rect, const Color& color);
    void strokeLine(Point from, Point to, Length width, const Color& color, bool roundCaps = false);
    /// Fills the clip area with the gradient from `start` to `end`; beyond its ends it is
    /// clear unless the options extend it.
    void drawLinearGradient(const LinearGradient& gradient, Point start, Point end, unsigned options = gradientDrawsNone);

    /// `rect` moved to whole device pixels where the current transform is axis-aligned,
    /// so bitmaps and hairlines stay sharp.
    Rect pixelAligned(const Rect& rect) const;

private:
    cairo_t* cairo_;
    double scale_;
};

}  // namespace zuvo::ui
