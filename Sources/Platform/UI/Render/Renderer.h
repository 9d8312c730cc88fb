#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Render/Bitmap.h"

#include <cstdint>
#include <memory>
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

    /// Drops the cached planes, so the next render redraws everything.
    void invalidate();

    struct Stats {
        bool planesRedrawn = false;
        bool composited = false;
        std::size_t layersDrawn = 0;
    };
    const Stats& lastStats() const { return stats_; }

private:
    struct Plane;
    struct VideoDraw;
    struct ClipEntry;
    struct Traversal;

    void redrawPlanes(Layer& root);
    void drawLayer(Layer& layer, Traversal& t);
    void composite();
    void drawVideo(const VideoDraw& draw, cairo_t* cr);
    bool videoChanged() const;

    double scale_;
    Color background_ = Color::black();
    Bitmap output_;
    std::vector<std::unique_ptr<Plane>> planes_;
    std::vector<VideoDraw> videos_;
    std::uint64_t drawnRevision_ = 0;
    bool inlineVideo_ = false;
    std::vector<std::pair<const VideoLayer*, std::uint64_t>> inlineSerials_;
    bool valid_ = false;
    Stats stats_;
};

}  // namespace zuvo::ui
