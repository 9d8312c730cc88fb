#pragma once

#include <cairo.h>

namespace zuvo::ui {

/// The screen brightness at which video is shown as decoded.
inline constexpr double kNeutralBrightness = 0.5;

/// Shows the video just painted in the `width` x `height` box of `cr`'s user space at the
/// screen's `brightness` (0...1): darker below the neutral value (down to a fifth of the light
/// at 0), lighter above it. A host cannot dim a desktop display, so the picture carries it.
void applyBrightness(cairo_t* cr, double width, double height, double brightness);

}  // namespace zuvo::ui
