#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Render/Bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

typedef struct _cairo cairo_t;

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
    void composite(const std::optional<PixelBox>& clip);
    void drawVideo(const VideoDraw& draw, cairo_t* cr);
    bool videoChanged() const;
    /// Draws a layer's own content through its cached bitmap where the transform allows.
    bool drawContent(Layer& layer, const Rect& area, const Traversal& t, double alpha);
    /// Device pixels the visible part of a subtree may cover.
    PixelBox subtreeBox(const Layer& layer, const Transform& parentCtm, int width, int height) const;
    /// Whether the first video covers the whole output with opaque pixels.
    bool videoCoversOutput() const;

    double scale_;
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
    Stats stats_;
    std::unordered_map<const Layer*, std::unique_ptr<ContentCache>> caches_;
    std::uint64_t pass_ = 0;
};

}  // namespace zuvo::ui
