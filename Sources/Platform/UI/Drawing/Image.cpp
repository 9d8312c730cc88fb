/*
 * Loads SVG artwork through librsvg and PNG bitmaps through cairo, then paints either kind into a
 * rectangle of a graphics context. A loaded image owns one source, an SVG handle or a cairo
 * surface, and the shared empty image owns neither. SVG draws under an upright transform go
 * through one raster kept per image, while other SVG draws render the artwork directly and bitmaps
 * are simply scaled. `mutex_` guards that raster and is held for the whole draw, so threads
 * drawing the same image take turns.
 */
#include "Platform/UI/Drawing/Image.h"

#include "Core/Bundle/Bundle.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/GraphicsImageRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo::ui {
namespace {

/// Intrinsic size of an SVG: its width and height in CSS pixels (points here), else the
/// viewBox's, else the rendered geometry's.
Size svgSize(RsvgHandle* handle) {
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width, height;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    // A percentage arrives as a fraction, so 0.5 against a viewBox 200 wide gives 100; 72pt gives
    // 96 pixels.
    auto absolute = [](const RsvgLength& l, double reference) {
        switch (l.unit) {
        case RSVG_UNIT_PX: return l.length;
        case RSVG_UNIT_PERCENT: return l.length * reference;
        case RSVG_UNIT_PT: return l.length * 96.0 / 72.0;
        default: return l.length;
        }
    };
    if (hasViewBox) {
        double w = hasWidth ? absolute(width, viewBox.width) : viewBox.width;
        double h = hasHeight ? absolute(height, viewBox.height) : viewBox.height;
        return {w, h};
    }
    if (hasWidth && hasHeight && width.unit != RSVG_UNIT_PERCENT) return {absolute(width, 0), absolute(height, 0)};
    gdouble w = 0, h = 0;
    rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
    return {w, h};
}

/// Draws the SVG stretched to `rect`: the document is rendered at its own size under a
/// scale, since rendering into a viewport of another shape would keep its proportions.
void renderSvg(RsvgHandle* handle, Size size, cairo_t* cr, const Rect& rect) {
    // These sizes are the divisors of the scale below, so zero must not get through.
    if (size.width <= 0 || size.height <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, rect.minX(), rect.minY());
    // Artwork of 24x24 drawn into a 48x12 rectangle gets the factors 2 and 0.5.
    cairo_scale(cr, rect.width() / size.width, rect.height() / size.height);
    RsvgRectangle viewport{0, 0, size.width, size.height};
    GError* error = nullptr;
    rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_restore(cr);
}

}  // namespace

Image::~Image() {
    if (cache_) cairo_surface_destroy(cache_);
    if (surface_) cairo_surface_destroy(surface_);
    if (svg_) g_object_unref(svg_);
}

// Ownership of both arguments passes in: the image keeps the handle's reference and the destructor
// drops it.
ImagePtr Image::fromSvgHandle(RsvgHandle* handle, GError* error) {
    if (!handle) {
        if (error) g_error_free(error);
        return nullptr;
    }
    // Has to come before `svgSize`, since librsvg uses the DPI to turn physical units into pixels;
    // 96 agrees with the 96/72 factor there.
    rsvg_handle_set_dpi(handle, 96);
    // The constructor is private, so `std::make_shared` could not call it.
    std::shared_ptr<Image> image(new Image());
    image->svg_ = handle;
    image->size_ = svgSize(handle);
    return image;
}

ImagePtr Image::fromSvgData(const std::string& svg) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    return fromSvgHandle(handle, error);
}

ImagePtr Image::fromFile(const std::string& path) {
    // The match is case-sensitive, and any path without this ending is read as a PNG.
    if (path.ends_with(".svg")) {
        GError* error = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
        return fromSvgHandle(handle, error);
    }
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the status of a non-null surface, so a null check would
    // miss it.
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    std::shared_ptr<Image> image(new Image());
    image->surface_ = png;
    image->size_ = {double(cairo_image_surface_get_width(png)), double(cairo_image_surface_get_height(png))};
    return image;
}

ImagePtr Image::named(const std::string& name, const std::string& directory) {
    if (name.empty()) return nullptr;
    for (const char* extension : {".svg", ".png"}) {
        std::filesystem::path path = std::filesystem::path(directory) / (name + extension);
        std::error_code ec;
        // The first file that exists decides: an unreadable SVG gives nullptr even when a PNG lies
        // beside it. With `ec` passed, a file system error counts as "no such file" instead of
        // throwing.
        if (std::filesystem::is_regular_file(path, ec)) return fromFile(path.string());
    }
    return nullptr;
}

// The lock is not held while a file loads, so two threads may load the same image at once;
// `emplace` keeps the first entry and the slower caller gets its own copy. Failures are not
// remembered, so a missing name is searched for again on the next call.
ImagePtr Image::named(const std::string& name, const Bundle& bundle) {
    if (name.empty()) return nullptr;
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, ImagePtr> loaded;
    auto key = std::make_pair(bundle.bundlePath(), name);
    {
        std::lock_guard lock(mutex);
        if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    }
    ImagePtr image;
    for (const char* type : {"svg", "png"}) {
        if (auto path = bundle.pathForResource(name, type, "Images")) {
            image = fromFile(*path);
            // Unlike the directory overload, a file that is found but cannot be loaded lets the
            // next type have its turn.
            if (image) break;
        }
    }
    if (image) {
        std::lock_guard lock(mutex);
        loaded.emplace(key, image);
    }
    return image;
}

ImagePtr Image::named(const std::string& name) {
    auto kit = Bundle::kit();
    return kit ? named(name, *kit) : nullptr;
}

ImagePtr Image::fromSurface(cairo_surface_t* surface, double scale) {
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    // SOURCE replaces the destination pixels, alpha included, which makes this a plain copy
    // instead of a blend.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::shared_ptr<Image> image(new Image());
    image->surface_ = copy;
    // A scale of zero or less counts as 1, which keeps the division below valid. A 100x50 pixel
    // surface at scale 2 measures 50x25 points.
    image->scale_ = scale > 0 ? scale : 1;
    image->size_ = {w / image->scale_, h / image->scale_};
    return image;
}

ImagePtr Image::empty() {
    static ImagePtr empty(new Image());
    return empty;
}

ImagePtr Image::resizedToWidth(Length width) const {
    if (isEmpty() || width <= 0) return empty();
    // The `isEmpty()` check above keeps this divisor positive. A 200x100 image resized to 50 gets
    // the factor 0.25 and a height of 25.
    double factor = width / size_.width;
    Size target{width, size_.height * factor};
    return GraphicsImageRenderer(target).image([&](GraphicsContext& c) { draw(c, {{0, 0}, target}); });
}

void Image::purgeRaster() const {
    std::lock_guard lock(mutex_);
    if (cache_) cairo_surface_destroy(cache_);
    cache_ = nullptr;
}

// The caller must hold `mutex_`, and the image must be SVG artwork. The cache keeps ownership of
// the returned surface, which is replaced as soon as another size is asked for, so alternating
// between two sizes renders every time.
cairo_surface_t* Image::rasterAt(int width, int height) const {
    if (cache_ && cairo_image_surface_get_width(cache_) == width && cairo_image_surface_get_height(cache_) == height)
        return cache_;
    if (cache_) cairo_surface_destroy(cache_);
    cache_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(cache_);
    renderSvg(svg_, size_, cr, {0, 0, double(width), double(height)});
    cairo_destroy(cr);
    return cache_;
}

void Image::draw(GraphicsContext& context, const Rect& rect, double alpha) const {
    if (isEmpty() || rect.isEmpty() || alpha <= 0) return;
    cairo_t* cr = context.cairo();
    // Held until painting is done, because a purge or a draw at another size could otherwise
    // release the raster while it is in use.
    std::lock_guard lock(mutex_);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The raster is upright and unmirrored, so rotated, skewed or flipped contexts must take the
    // direct path.
    bool axisAligned = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
    if (svg_ && axisAligned) {
        // Rendered once per pixel size and placed on whole device pixels, so icons stay sharp.
        double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
        cairo_user_to_device(cr, &x0, &y0);
        cairo_user_to_device(cr, &x1, &y1);
        int px = int(std::lround(x0)), py = int(std::lround(y0));
        // The size is rounded from the extent, not from rounded corners, so moving an icon does
        // not change its raster size. At a scale of 2, x 10.3 and width 16 give px 21 and pw 32.
        // The minimum of 1 keeps tiny images visible.
        int pw = std::max(1, int(std::lround(x1 - x0))), ph = std::max(1, int(std::lround(y1 - y0)));
        cairo_surface_t* raster = rasterAt(pw, ph);
        cairo_save(cr);
        // The position is already in device pixels, so the context's transform must not be applied
        // again.
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, raster, px, py);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        return;
    }
    cairo_save(cr);
    if (svg_) {
        // The group makes alpha apply to the finished picture, so overlapping shapes do not show
        // through one another.
        if (alpha < 1) cairo_push_group(cr);
        renderSvg(svg_, size_, cr, rect);
        if (alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
    } else {
        int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
        cairo_translate(cr, rect.minX(), rect.minY());
        // Divides by pixel dimensions, not `size_`, because the source surface is measured in
        // pixels.
        cairo_scale(cr, rect.width() / w, rect.height() / h);
        cairo_set_source_surface(cr, surface_, 0, 0);
        // The filter belongs to the pattern that the line above creates, so it must be set after
        // it.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

}  // namespace zuvo::ui
