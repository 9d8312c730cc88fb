/*
 * Wraps a cairo context in drawing helpers that take points, rectangles and colours. Each helper
 * builds a path or pattern in the current user space and then fills, strokes or clips with it,
 * which also consumes the path. The helpers add to cairo's current path, so code that uses cairo()
 * directly should leave none pending. Transforms and clips accumulate until a restore() matching
 * an earlier save().
 */
#include "Platform/UI/Drawing/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace zuvo::ui {
namespace {

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

void roundedRectPath(cairo_t* cr, const Rect& r, Length radius) {
    // Limits the corners to half the shorter side: radius 8 on a 40 by 10 rectangle becomes 5,
    // giving semicircular ends.
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        return;
    }
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // Stops cairo from joining an earlier current point to the first arc. The arcs then run
    // clockwise from the top right, and cairo adds the straight sides between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - radius, y0 + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

void GraphicsContext::save() { cairo_save(cairo_); }
void GraphicsContext::restore() { cairo_restore(cairo_); }
void GraphicsContext::translate(Length x, Length y) { cairo_translate(cairo_, x, y); }

void GraphicsContext::concat(const Transform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cairo_, &m);
}

void GraphicsContext::clip(const Rect& rect) {
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    // Intersects with the clip already in force, so it can only shrink the drawable area.
    cairo_clip(cairo_);
}

void GraphicsContext::clipRoundedRect(const Rect& rect, Length radius) {
    roundedRectPath(cairo_, rect, radius);
    cairo_clip(cairo_);
}

void GraphicsContext::fill(const Rect& rect, const Color& color) {
    setColor(cairo_, color);
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_fill(cairo_);
}

void GraphicsContext::fillRoundedRect(const Rect& rect, Length radius, const Color& color) {
    setColor(cairo_, color);
    roundedRectPath(cairo_, rect, radius);
    cairo_fill(cairo_);
}

void GraphicsContext::fillEllipse(const Rect& rect, const Color& color) {
    // Scaling by zero would put the cairo context into an error state.
    if (rect.isEmpty()) return;
    cairo_save(cairo_);
    cairo_translate(cairo_, rect.midX(), rect.midY());
    cairo_scale(cairo_, rect.width() / 2, rect.height() / 2);
    cairo_arc(cairo_, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, so the unit circle stays an ellipse while the scaling is
    // undone. The colour is set afterwards because restoring would bring back the earlier source.
    cairo_restore(cairo_);
    setColor(cairo_, color);
    cairo_fill(cairo_);
}

void GraphicsContext::strokeLine(Point from, Point to, Length width, const Color& color, bool roundCaps) {
    setColor(cairo_, color);
    cairo_set_line_width(cairo_, width);
    cairo_set_line_cap(cairo_, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cairo_, from.x, from.y);
    cairo_line_to(cairo_, to.x, to.y);
    cairo_stroke(cairo_);
}

void GraphicsContext::drawLinearGradient(const LinearGradient& gradient, Point start, Point end, unsigned options) {
    if (gradient.colors.empty()) return;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    std::size_t n = gradient.colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Colours without a location are spread evenly by index: three colours and no locations
        // give 0, 0.5 and 1. A single colour sits at 0, which avoids dividing by zero.
        double location = i < gradient.locations.size() ? gradient.locations[i]
                                                         : (n == 1 ? 0.0 : double(i) / double(n - 1));
        const Color& c = gradient.colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(location, 0.0, 1.0), c.red, c.green, c.blue, c.alpha);
    }
    // Cairo either pads both ends or neither; a one-sided extension is clipped by hand.
    bool before = options & gradientDrawsBeforeStartLocation, after = options & gradientDrawsAfterEndLocation;
    cairo_pattern_set_extend(pattern, (before || after) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cairo_);
    // Padding colours both sides, so the unwanted side is cut off with a huge rectangle along the
    // gradient. From (0, 0) to (0, 100) with only `before` set, it covers y up to 100 and x from
    // -100000 to 100000.
    if (before != after) {
        double dx = end.x - start.x, dy = end.y - start.y;
        double big = 1.0e5;
        double len = std::hypot(dx, dy);
        // Coinciding ends give no direction to clip along.
        if (len > 0) {
            double ux = dx / len, uy = dy / len;
            Point from = before ? Point{end.x - ux * 2 * big, end.y - uy * 2 * big} : start;
            Point to = before ? end : Point{start.x + ux * 2 * big, start.y + uy * 2 * big};
            double px = -uy * big, py = ux * big;
            cairo_move_to(cairo_, from.x + px, from.y + py);
            cairo_line_to(cairo_, to.x + px, to.y + py);
            cairo_line_to(cairo_, to.x - px, to.y - py);
            cairo_line_to(cairo_, from.x - px, from.y - py);
            cairo_close_path(cairo_);
            cairo_clip(cairo_);
        }
    }
    cairo_set_source(cairo_, pattern);
    cairo_paint(cairo_);
    cairo_restore(cairo_);
    // Releases this function's reference; the restore has already dropped the one held as the
    // source.
    cairo_pattern_destroy(pattern);
}

Rect GraphicsContext::pixelAligned(const Rect& rect) const {
    cairo_matrix_t m;
    cairo_get_matrix(cairo_, &m);
    // Rotated, skewed or flipped space returns the rectangle unchanged.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return rect;
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cairo_, &x0, &y0);
    cairo_user_to_device(cairo_, &x1, &y1);
    // Rounds edges rather than origin and size, so rectangles that share an edge still meet. At
    // scale 2 without an offset, x from 0.3 to 10.3 becomes 0.5 to 10.5.
    x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
    cairo_device_to_user(cairo_, &x0, &y0);
    cairo_device_to_user(cairo_, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace zuvo::ui
