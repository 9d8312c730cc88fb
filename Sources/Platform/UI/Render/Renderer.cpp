#include "Platform/UI/Render/Renderer.h"

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/SceneRevision.h"
#include "Platform/UI/VideoLayer.h"
#include "Platform/UI/View.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace zuvo::ui {
namespace {

cairo_matrix_t toCairo(const Transform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

/// Device-pixel box of `rect` under `t`, as integers.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void add(const PixelBox& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
};

PixelBox boxOf(const Rect& rect, const Transform& t, int width, int height) {
    Point c[4] = {t.apply({rect.minX(), rect.minY()}), t.apply({rect.maxX(), rect.minY()}),
                  t.apply({rect.minX(), rect.maxY()}), t.apply({rect.maxX(), rect.maxY()})};
    double x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    PixelBox b{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1, int(std::ceil(y1)) + 1};
    b.x0 = std::clamp(b.x0, 0, width), b.x1 = std::clamp(b.x1, 0, width);
    b.y0 = std::clamp(b.y0, 0, height), b.y1 = std::clamp(b.y1, 0, height);
    return b;
}

}  // namespace

struct Renderer::Plane {
    cairo_surface_t* surface = nullptr;
    PixelBox drawn;  // what holds content now
    ~Plane() {
        if (surface) cairo_surface_destroy(surface);
    }
};

struct Renderer::VideoDraw {
    std::shared_ptr<VideoLayer> layer;
    Transform ctm;
    std::uint64_t serial = 0;
};

struct Renderer::ClipEntry {
    Transform ctm;
    Rect rect;
    Length radius;
};

struct Renderer::Traversal {
    cairo_t* cr = nullptr;
    Plane* plane = nullptr;
    std::size_t planeIndex = 0;
    Transform ctm;
    std::vector<ClipEntry> clips;
    int groupDepth = 0;
    int width = 0, height = 0;
};

Renderer::Renderer(double scale) : scale_(scale > 0 ? scale : 1) {}
Renderer::~Renderer() = default;

void Renderer::setScale(double scale) {
    scale_ = scale > 0 ? scale : 1;
    invalidate();
}

void Renderer::setBackgroundColor(const Color& color) {
    background_ = color;
    invalidate();
}

void Renderer::invalidate() { valid_ = false; }

const Bitmap& Renderer::render(View& root) {
    root.layoutIfNeeded();
    return render(root.layer(), root.bounds().size);
}

bool Renderer::videoChanged() const {
    for (const auto& v : videos_)
        if (v.layer->frameSerial() != v.serial) return true;
    for (const auto& [layer, serial] : inlineSerials_)
        if (layer->frameSerial() != serial) return true;
    return false;
}

const Bitmap& Renderer::render(Layer& root, Size size) {
    int width = std::max(1, int(std::ceil(size.width * scale_ - 1e-9)));
    int height = std::max(1, int(std::ceil(size.height * scale_ - 1e-9)));
    stats_ = {};
    if (output_.width() != width || output_.height() != height) {
        output_ = Bitmap(width, height);
        planes_.clear();
        valid_ = false;
    }
    bool inlineDirty = false;
    for (const auto& [layer, serial] : inlineSerials_)
        if (layer->frameSerial() != serial) inlineDirty = true;
    bool sceneDirty = !valid_ || drawnRevision_ != sceneRevision() || Layer::runningAnimationCount() > 0 || inlineDirty;
    if (sceneDirty) {
        redrawPlanes(root);
        stats_.planesRedrawn = true;
        valid_ = true;
    } else if (!videoChanged()) {
        return output_;
    }
    composite();
    stats_.composited = true;
    return output_;
}

void Renderer::redrawPlanes(Layer& root) {
    int width = output_.width(), height = output_.height();
    videos_.clear();
    inlineSerials_.clear();
    for (auto& plane : planes_) {
        if (plane->drawn.empty()) continue;
        cairo_t* cr = cairo_create(plane->surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, plane->drawn.x0, plane->drawn.y0, plane->drawn.x1 - plane->drawn.x0,
                        plane->drawn.y1 - plane->drawn.y0);
        cairo_fill(cr);
        cairo_destroy(cr);
        plane->drawn = {};
    }
    auto planeAt = [&](std::size_t index) {
        while (planes_.size() <= index) {
            auto plane = std::make_unique<Plane>();
            plane->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            planes_.push_back(std::move(plane));
        }
        return planes_[index].get();
    };
    Traversal t;
    t.width = width;
    t.height = height;
    t.plane = planeAt(0);
    t.cr = cairo_create(t.plane->surface);
    t.ctm = Transform::makeScale(scale_, scale_);
    drawLayer(root, t);
    cairo_destroy(t.cr);
    // Planes past the last one used hold nothing now.
    planes_.resize(std::max<std::size_t>(t.planeIndex + 1, 1));
    drawnRevision_ = sceneRevision();
}

void Renderer::drawLayer(Layer& layer, Traversal& t) {
    if (layer.isHidden()) return;
    double opacity = layer.presentationOpacity();
    if (opacity <= 0) return;
    Transform saved = t.ctm;
    t.ctm = Transform::concat(layer.transformToSuperlayer(), t.ctm);
    Rect bounds = layer.bounds();
    auto* video = dynamic_cast<VideoLayer*>(&layer);

    if (video && t.groupDepth == 0 && opacity >= 1 && t.clips.empty() && !layer.backgroundColor()) {
        // Composited per frame between the planes below and above it.
        videos_.push_back({std::static_pointer_cast<VideoLayer>(video->shared_from_this()), t.ctm, 0});
        cairo_destroy(t.cr);
        ++t.planeIndex;
        while (planes_.size() <= t.planeIndex) {
            auto plane = std::make_unique<Plane>();
            plane->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.width, t.height);
            planes_.push_back(std::move(plane));
        }
        t.plane = planes_[t.planeIndex].get();
        t.cr = cairo_create(t.plane->surface);
        for (const auto& sub : layer.sublayers()) drawLayer(*sub, t);
        t.ctm = saved;
        return;
    }

    cairo_t* cr = t.cr;
    bool group = opacity < 1;
    if (group) {
        cairo_push_group(cr);
        ++t.groupDepth;
    }
    cairo_save(cr);
    cairo_matrix_t m = toCairo(t.ctm);
    // Clips of ancestors that mask to their bounds.
    if (!t.clips.empty()) {
        for (const auto& clip : t.clips) {
            cairo_matrix_t cm = toCairo(clip.ctm);
            cairo_set_matrix(cr, &cm);
            GraphicsContext(cr, scale_).clipRoundedRect(clip.rect, clip.radius);
        }
    }
    cairo_set_matrix(cr, &m);
    GraphicsContext context(cr, scale_);
    bool drew = false;
    if (auto bg = layer.backgroundColor(); bg && !bg->isClear()) {
        context.fillRoundedRect(bounds, layer.cornerRadius(), *bg);
        drew = true;
    }
    if (video) {
        if (auto frame = video->currentFrame()) {
            VideoDraw inlineDraw{std::static_pointer_cast<VideoLayer>(video->shared_from_this()), t.ctm, 0};
            cairo_save(cr);
            drawVideo(inlineDraw, cr);
            cairo_restore(cr);
            drew = true;
        }
        inlineSerials_.emplace_back(video, video->frameSerial());
    } else if (layer.delegate()) {
        Rect area = layer.delegate()->drawingRect(layer);
        cairo_save(cr);
        context.clip(area);
        if (layer.drawInContext(context)) {
            drew = true;
            t.plane->drawn.add(boxOf(area, t.ctm, t.width, t.height));
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
    if (drew) {
        ++stats_.layersDrawn;
        t.plane->drawn.add(boxOf(bounds, t.ctm, t.width, t.height));
    }

    bool masks = layer.masksToBounds();
    if (masks) t.clips.push_back({t.ctm, bounds, layer.cornerRadius()});
    for (const auto& sub : layer.sublayers()) {
        drawLayer(*sub, t);
        cr = t.cr;  // a video layer below may have started a new plane (only outside groups)
    }
    if (masks) t.clips.pop_back();

    if (group) {
        --t.groupDepth;
        cairo_pop_group_to_source(cr);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_paint_with_alpha(cr, opacity);
        cairo_restore(cr);
    }
    t.ctm = saved;
}

void Renderer::drawVideo(const VideoDraw& draw, cairo_t* cr) {
    auto frame = draw.layer->currentFrame();
    if (!frame) return;
    Rect target = draw.layer->videoRect();
    Rect bounds = draw.layer->bounds();
    cairo_matrix_t m = toCairo(draw.ctm);
    cairo_set_matrix(cr, &m);
    cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    cairo_clip(cr);
    cairo_translate(cr, target.minX(), target.minY());
    double sx = target.width() / frame->width(), sy = target.height() / frame->height();
    cairo_scale(cr, sx, sy);
    cairo_rectangle(cr, 0, 0, frame->width(), frame->height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, frame->surface(), 0, 0);
    // Exactly one frame pixel per device pixel: a plain copy; otherwise bilinear.
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    bool oneToOne = std::abs(device.xx - 1) < 1e-9 && std::abs(device.yy - 1) < 1e-9 && device.xy == 0 &&
                    device.yx == 0 && std::abs(device.x0 - std::round(device.x0)) < 1e-9 &&
                    std::abs(device.y0 - std::round(device.y0)) < 1e-9;
    cairo_pattern_set_filter(cairo_get_source(cr), oneToOne ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);  // no fade into clear at the edges
    cairo_paint(cr);
}

void Renderer::composite() {
    cairo_t* cr = cairo_create(output_.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, background_.red, background_.green, background_.blue, background_.alpha);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (std::size_t i = 0; i < planes_.size(); ++i) {
        const Plane& plane = *planes_[i];
        if (!plane.drawn.empty()) {
            cairo_save(cr);
            cairo_rectangle(cr, plane.drawn.x0, plane.drawn.y0, plane.drawn.x1 - plane.drawn.x0,
                            plane.drawn.y1 - plane.drawn.y0);
            cairo_clip(cr);
            cairo_set_source_surface(cr, plane.surface, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        if (i < videos_.size()) {
            cairo_save(cr);
            drawVideo(videos_[i], cr);
            cairo_restore(cr);
            videos_[i].serial = videos_[i].layer->frameSerial();
        }
    }
    cairo_destroy(cr);
    cairo_surface_mark_dirty(output_.surface());
}

}  // namespace zuvo::ui
