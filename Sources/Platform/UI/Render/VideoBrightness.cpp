/*
 * Tints a picture already painted through a cairo context: a black shade dims it below neutral
 * brightness and added white lifts it above, each growing linearly with the distance from neutral.
 */
#include "Platform/UI/Render/VideoBrightness.h"

#include <algorithm>
#include <cmath>

namespace zuvo::ui {

namespace {

constexpr double kDarkest = 0.8;   // shade over the picture at brightness 0
constexpr double kLightest = 0.4;  // light added to each channel at brightness 1

}  // namespace

void applyBrightness(cairo_t* cr, double width, double height, double brightness) {
    const double offset = std::clamp(brightness, 0.0, 1.0) - kNeutralBrightness;
    if (std::abs(offset) < 1e-3) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    if (offset < 0) {
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // At brightness 0.25 the offset is -0.25, so the shade's alpha is 0.5 * 0.8 = 0.4 and 60%
        // of the light stays.
        cairo_set_source_rgba(cr, 0, 0, 0, -offset / kNeutralBrightness * kDarkest);
    } else {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_source_rgba(cr, 1, 1, 1, offset / (1 - kNeutralBrightness) * kLightest);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace zuvo::ui
