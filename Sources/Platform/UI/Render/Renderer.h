#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Render/Bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace zuvo::ui {

class Layer;
class VideoLayer;
class View;

/// Composites a layer tree into a bitmap with cairo at `scale` pixels per point.
///
/// The tree is split at its video layers: what lies below, between and above them is drawn
/// into cached transparent planes, redrawn only when the scene changes (or while an
/// animation runs); each new video frame is composited between the planes without
/// redrawing them. A video layer under a translucent ancestor is drawn inline instead.
class Renderer {
public:
    explicit Renderer(double scale = 1);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    double scale() const { return scale_; }
    void setScale(double scale);
    /// What lies under everything (default opaque black).
    void setBackgroundColor(const Color& color);

    /// Lays out `root`'s tree if needed and renders its layer at the root's bounds size.
    const Bitmap& render(View& root);
    const Bitmap& render(Layer& root, Size size);
    const Bitmap& bitmap() const { return output_; }

    /// Drops the cached planes, so the next render redraws them (from the layers' cached
    /// bitmaps).
    void invalidate();
    /// Drops the layers' cached bitmaps too, so the next render draws every layer anew.
    void purgeCaches();

    struct Stats {
        bool planesRedrawn = false;
        bool composited = false;
        std::size_t layersDrawn = 0;
        /// Layers whose content was drawn anew rather than taken from its cached bitmap.
        std::size_t contentsRedrawn = 0;
        /// Video pictures put into the output (a render that changes nothing puts none).
        std::size_t videoFramesDrawn = 0;
    };
    const Stats& lastStats() const { return stats_; }

private:
    struct Plane;
    struct VideoDraw;
    struct ClipEntry;
    struct Traversal;
    struct ContentCache;

public:
    /// A box of device pixels, [x0, x1) x [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        void add(const PixelBox& o);
    };

private:
    /// Redraws the planes; with `damage`, only inside that box.
    void redrawPlanes(Layer& root, const std::optional<PixelBox>& damage);
    void openPlane(Traversal& t, std::size_t index);
    /// The area of the layers whose content changed since they were drawn; absent when it
    /// cannot be told (a changed layer drawn without a cached bitmap).
    std::optional<PixelBox> contentDamage() const;
    void drawLayer(Layer& layer, Traversal& t);
    /// An opaque video layer outside groups and clips: the planes split around it.
    void splitAtVideo(VideoLayer& video, Traversal& t);
    void drawTranslucentOrPlain(Layer& layer, Traversal& t, const Transform& parentCtm, double opacity);
    /// Starts a translucent group clipped to what the subtree covers; false when it covers nothing.
    bool beginGroup(const Layer& layer, Traversal& t, const Transform& parentCtm);
    void endGroup(Traversal& t, double opacity);
    /// The layer's background and content (not its sublayers), under its ancestors' clips.
    void drawOwn(Layer& layer, Traversal& t, double alpha);
    bool drawInlineVideo(VideoLayer& video, Traversal& t);
    void drawSublayers(Layer& layer, Traversal& t);
    void composite(const std::optional<PixelBox>& clip);
    /// False when there is no picture to draw or no room for it.
    bool drawVideo(const VideoDraw& draw, cairo_t* cr);
    bool videoChanged() const;
    /// Draws a layer's own content through its cached bitmap where the transform allows.
    bool drawContent(Layer& layer, const Rect& area, Traversal& t, double alpha);
    /// Moves the bitmaps of layers that no longer exist to the spare surfaces.
    void keepSurfacesOfRemovedLayers();
    void dropSpareSurfaces();
    /// A clear surface of that size: a spare one if there is one, else a new one.
    cairo_surface_t* clearSurface(int width, int height);
    /// The class of what draws a layer's content (its delegate's, else its own).
    static std::type_index contentKind(const Layer& layer);
    /// Whether the layer certainly draws nothing now, found out on a one-pixel scratch
    /// surface; tried only for kinds that drew nothing before, so a plain container view
    /// costs no bitmap of its size.
    bool drawsNothing(Layer& layer, const Rect& area, const Transform& local);
    /// Device pixels the visible part of a subtree may cover.
    PixelBox subtreeBox(const Layer& layer, const Transform& parentCtm, int width, int height) const;
    /// Whether the first video covers the whole output with opaque pixels.
    bool videoCoversOutput() const;
    bool covers(const VideoDraw& video) const;
    /// The video layer that ends the bottom plane, where the planes are drawn.
    static std::optional<VideoDraw> firstSplitVideo(Layer& layer, const Transform& parentCtm, bool clipped);
    /// Whether `box` of the plane being drawn holds only clear pixels (outside groups and clips).
    static bool landsOnClearPixels(const PixelBox& box, const Traversal& t);

    double scale_;
    /// The screen brightness the video in the output was drawn at.
    double videoBrightness_ = -1;
    Color background_ = Color::black();
    Bitmap output_;
    std::vector<std::unique_ptr<Plane>> planes_;
    std::vector<VideoDraw> videos_;
    std::uint64_t drawnRevision_ = 0;
    std::uint64_t drawnContentRevision_ = 0;
    std::vector<std::pair<std::weak_ptr<Layer>, std::uint64_t>> uncached_;
    bool inlineVideo_ = false;
    std::vector<std::pair<const VideoLayer*, std::uint64_t>> inlineSerials_;
    bool valid_ = false;
    /// The bottom plane was left empty because the first video hid it.
    bool bottomPlaneOmitted_ = false;
    Stats stats_;
    std::unordered_map<const Layer*, std::unique_ptr<ContentCache>> caches_;
    std::unordered_map<std::type_index, bool> drewNothingByKind_;
    cairo_surface_t* scratch_ = nullptr;
    std::vector<cairo_surface_t*> spareSurfaces_;
    std::uint64_t pass_ = 0;
};

}  // namespace zuvo::ui
