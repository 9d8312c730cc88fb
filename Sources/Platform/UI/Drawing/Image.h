#pragma once

#include "Platform/UI/Geometry.h"

#include <memory>
#include <mutex>
#include <string>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _RsvgHandle RsvgHandle;
typedef struct _GError GError;

namespace zuvo {
class Bundle;
}

namespace zuvo::ui {

class GraphicsContext;
class Image;
using ImagePtr = std::shared_ptr<const Image>;

/// An immutable picture: SVG artwork (drawn sharp at any size) or a bitmap with a scale
/// (pixels per point). Sizes are in points. Safe to draw from any thread.
class Image {
public:
    /// Loads an SVG or PNG file; nullptr when it cannot be read.
    static ImagePtr fromFile(const std::string& path);
    static ImagePtr fromSvgData(const std::string& svg);
    /// The image "<name>.svg" (or ".png") in `directory`; nullptr when there is none.
    static ImagePtr named(const std::string& name, const std::string& directory);
    /// The image "<name>" in the bundle's `Images/` folder (the kit's bundle by default);
    /// nullptr when there is none. Images are loaded once per bundle and name.
    static ImagePtr named(const std::string& name, const Bundle& bundle);
    static ImagePtr named(const std::string& name);
    /// A bitmap over a copy of a cairo ARGB32 surface at `scale` pixels per point.
    static ImagePtr fromSurface(cairo_surface_t* surface, double scale);
    /// An image of size zero that draws nothing.
    static ImagePtr empty();

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    bool isEmpty() const { return size_.width <= 0 || size_.height <= 0; }
    bool isVector() const { return svg_ != nullptr; }

    /// The image drawn into a new transparent bitmap `width` points wide and as tall as the
    /// proportions ask, at the main screen's scale; `empty()` for an empty image or width.
    ImagePtr resizedToWidth(Length width) const;

    /// Draws the image stretched into `rect` (user space of `context`), with `alpha`.
    void draw(GraphicsContext& context, const Rect& rect, double alpha = 1) const;

    /// Drops the bitmap that SVG artwork keeps of its last drawn size; the next draw renders
    /// the artwork again (as the first draw of a newly loaded image does).
    void purgeRaster() const;

    /// The bitmap of a raster image (nullptr for SVG artwork).
    cairo_surface_t* surface() const { return surface_; }

private:
    Image() = default;
    /// Takes a freshly made handle, or frees the error of a failed one.
    static ImagePtr fromSvgHandle(RsvgHandle* handle, GError* error);
    cairo_surface_t* rasterAt(int width, int height) const;

    Size size_;
    double scale_ = 1;
    cairo_surface_t* surface_ = nullptr;
    RsvgHandle* svg_ = nullptr;
    mutable std::mutex mutex_;
    mutable cairo_surface_t* cache_ = nullptr;  // the SVG rendered at the last pixel size asked for
};

}  // namespace zuvo::ui
