/*
 * Creates a cairo bitmap, lets a callback draw on it in points, and wraps the result as an image.
 */
#include "Platform/UI/Drawing/GraphicsImageRenderer.h"

#include "Platform/UI/Screen.h"

#include <cairo.h>

#include <cmath>

namespace zuvo::ui {

GraphicsImageRenderer::GraphicsImageRenderer(Size size, double scale, bool opaque)
    : size_(size), scale_(scale > 0 ? scale : Screen::main().scale()), opaque_(opaque) {}

ImagePtr GraphicsImageRenderer::image(const std::function<void(GraphicsContext&)>& actions) const {
    // A part pixel gets a whole one: 10.2 points at scale 2 need 21 pixels. The tolerance ignores
    // rounding noise.
    int w = std::max(0, int(std::ceil(size_.width * scale_ - 1e-9)));
    int h = std::max(0, int(std::ceil(size_.height * scale_ - 1e-9)));
    if (w == 0 || h == 0) return Image::empty();
    cairo_surface_t* surface = cairo_image_surface_create(opaque_ ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    if (opaque_) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    cairo_scale(cr, scale_, scale_);
    GraphicsContext context(cr, scale_);
    // The context is valid only during this call, since its cairo context is destroyed next. An
    // empty function leaves the background alone.
    if (actions) actions(context);
    cairo_destroy(cr);
    // Completes pending drawing before the pixels are handed over.
    cairo_surface_flush(surface);
    ImagePtr image = Image::fromSurface(surface, scale_);
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace zuvo::ui
