/*
 * Draws a layer tree into stacked transparent planes and blends them, with video frames in
 * between, into one output bitmap. A render first picks the least work: redraw the planes whole,
 * redraw a damaged box, or just composite again for a new video frame. The walk in redrawPlanes
 * goes through drawLayer, carries its state in a Traversal and starts a new plane at each video it
 * can split out, so videos_[i] lies between planes i and i + 1. Layer content is kept in caches_
 * as bitmaps, whose boxes later tell contentDamage what to repaint.
 */
#include "Platform/UI/Render/Renderer.h"

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/SceneRevision.h"
#include "Platform/UI/VideoLayer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Render/VideoBrightness.h"
#include "Platform/UI/View.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zuvo::ui {
namespace {

// The argument order matches cairo's xx, yx, xy, yy, x0, y0, so t.b and t.c are the two
// off-diagonal terms.
cairo_matrix_t toCairo(const Transform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

using PixelBox = Renderer::PixelBox;

/// Device-pixel box of `rect` under `t`, as integers.
PixelBox boxOf(const Rect& rect, const Transform& t, int width, int height) {
    // All four corners are mapped, because under a rotation any of them can be the extreme one.
    Point c[4] = {t.apply({rect.minX(), rect.minY()}), t.apply({rect.maxX(), rect.minY()}),
                  t.apply({rect.minX(), rect.maxY()}), t.apply({rect.maxX(), rect.maxY()})};
    double x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // One pixel of margin on each side takes in soft edges: x from 10 to 20 at scale 1.5 maps to
    // 15..30 and gives 14..31 before clamping.
    PixelBox b{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1, int(std::ceil(y1)) + 1};
    b.x0 = std::clamp(b.x0, 0, width), b.x1 = std::clamp(b.x1, 0, width);
    b.y0 = std::clamp(b.y0, 0, height), b.y1 = std::clamp(b.y1, 0, height);
    return b;
}

}  // namespace

// Grows this box to the bounding box of both. Empty boxes are left out, since their coordinates
// would otherwise stretch the union towards a place where nothing was drawn.
void Renderer::PixelBox::add(const PixelBox& o) {
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

struct Renderer::Plane {
    cairo_surface_t* surface = nullptr;
    // A bounding box that may include clear pixels but must not miss painted ones: clearing,
    // compositing and landsOnClearPixels all rely on the pixels outside it being clear.
    PixelBox drawn;  // what holds content now
    ~Plane() {
        if (surface) cairo_surface_destroy(surface);
    }
};

struct Renderer::VideoDraw {
    std::shared_ptr<VideoLayer> layer;
    Transform ctm;
    // Serial of the frame last composited. It starts at 0 after each plane redraw, so videoChanged
    // reports a layer whose serial is anything else.
    std::uint64_t serial = 0;
};

// The transform is kept with the rectangle because drawOwn sets the clip up again for each
// descendant, whose own transform differs.
struct Renderer::ClipEntry {
    Transform ctm;
    Rect rect;
    Length radius;
};

struct Renderer::ContentCache {
    // caches_ is keyed by the layer's address, which a new layer may get after the old one is
    // gone; this pointer tells the two apart.
    std::weak_ptr<Layer> layer;
    std::uint64_t revision = 0;
    double xx = 0, yy = 0, fx = 0, fy = 0;  // scale and offset the bitmap was drawn at
    int x0 = 0, y0 = 0, width = 0, height = 0;  // device box
    cairo_surface_t* surface = nullptr;
    bool drew = false;
    // The value of pass_ when the layer was last drawn; redrawPlanes drops entries left behind by
    // the current pass.
    std::uint64_t pass = 0;
    ~ContentCache() {
        if (surface) cairo_surface_destroy(surface);
    }
};

// State of one walk. cr belongs to the current plane and is replaced when a video splits the
// planes, so code that draws sublayers must read it again afterwards.
struct Renderer::Traversal {
    cairo_t* cr = nullptr;
    Plane* plane = nullptr;
    std::size_t planeIndex = 0;
    Transform ctm;
    std::vector<ClipEntry> clips;
    int groupDepth = 0;
    int width = 0, height = 0;
    std::optional<PixelBox> damage;
    /// Drawing into the bottom plane while an opaque video above hides all of it.
    bool hiddenByVideo = false;
};

// A scale of zero, a negative one or NaN falls back to 1, as in setScale.
Renderer::Renderer(double scale) : scale_(scale > 0 ? scale : 1) {}
Renderer::~Renderer() {
    if (scratch_) cairo_surface_destroy(scratch_);
    dropSpareSurfaces();
}

// The cached bitmaps can stay: each one records the scale it was drawn at, and drawContent redraws
// it on a mismatch.
void Renderer::setScale(double scale) {
    scale_ = scale > 0 ? scale : 1;
    invalidate();
}

void Renderer::setBackgroundColor(const Color& color) {
    background_ = color;
    invalidate();
}

void Renderer::invalidate() { valid_ = false; }

// The next render has to be a full one: with caches_ empty, contentDamage would find no boxes and
// take changed layers for layers not shown.
void Renderer::purgeCaches() {
    valid_ = false;
    caches_.clear();
}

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

// Returns a reference to output_, which the next call overwrites or replaces.
const Bitmap& Renderer::render(Layer& root, Size size) {
    // The 1e-9 absorbs rounding noise: 100 * 1.1 is 110.00000000000001 in doubles and would
    // otherwise round up to 111 pixels.
    int width = std::max(1, int(std::ceil(size.width * scale_ - 1e-9)));
    int height = std::max(1, int(std::ceil(size.height * scale_ - 1e-9)));
    stats_ = {};
    if (output_.width() != width || output_.height() != height) {
        output_ = Bitmap(width, height);
        // Planes have the size of the output, so they are made anew by openPlane, and the full
        // redraw forced here fills them.
        planes_.clear();
        valid_ = false;
    }
    bool inlineDirty = false;
    // An inline picture is painted into a plane, so its new frame needs a plane redraw, whereas a
    // split video needs just a composite.
    for (const auto& [layer, serial] : inlineSerials_)
        if (layer->frameSerial() != serial) inlineDirty = true;
    // A brightness change reaches every picture, inline ones in the planes too.
    const bool brightnessChanged = videoBrightness_ != Screen::main().brightness();
    videoBrightness_ = Screen::main().brightness();
    // The bottom plane was left empty under a picture that no longer covers it.
    bool uncovered = bottomPlaneOmitted_ && !videoCoversOutput();
    // Anything here may move layers or alter what is visible, which the recorded boxes cannot
    // describe, so the whole scene is drawn. A change of content alone goes on to the damage path
    // below.
    bool structural = !valid_ || drawnRevision_ != sceneRevision() || Layer::runningAnimationCount() > 0 ||
                      inlineDirty || uncovered || brightnessChanged;
    std::optional<PixelBox> damage;
    bool redrawn = false;
    if (structural) {
        redrawPlanes(root, std::nullopt);
        redrawn = true;
    } else if (drawnContentRevision_ != contentRevision()) {
        damage = contentDamage();
        // No value means the area is unknown, which is different from an empty box, where nothing
        // visible changed.
        if (!damage) {
            redrawPlanes(root, std::nullopt);
            redrawn = true;
        } else if (!damage->empty()) {
            redrawPlanes(root, damage);
            redrawn = true;
        } else {
            drawnContentRevision_ = contentRevision();  // only layers not shown changed
        }
    }
    valid_ = true;
    stats_.planesRedrawn = redrawn;
    bool video = videoChanged();
    if (!redrawn && !video) return output_;
    // A video may reach beyond the damage, so a new frame composites the whole output. After a
    // full redraw damage has no value, which also means everything.
    composite(video ? std::nullopt : damage);
    stats_.composited = true;
    return output_;
}

// Unites the boxes of cached layers whose content revision moved on since they were drawn. Layers
// drawn without a cache have no box on record, so a change in one of them gives up and asks for a
// full redraw.
std::optional<Renderer::PixelBox> Renderer::contentDamage() const {
    for (const auto& [weak, revision] : uncached_) {
        auto layer = weak.lock();
        if (layer && layer->contentRevision() != revision) return std::nullopt;
    }
    PixelBox damage;
    for (const auto& [key, cache] : caches_) {
        auto layer = cache->layer.lock();
        if (!layer || layer->contentRevision() == cache->revision) continue;
        // The old bitmap's box; the new content is clipped to the drawing area, which did not move.
        damage.add({cache->x0, cache->y0, cache->x0 + cache->width, cache->y0 + cache->height});
    }
    return damage;
}

// Points the traversal at plane `index`, creating planes up to it; new cairo image surfaces start
// out clear. The caller must have destroyed the previous t.cr. The damage clip is set in device
// pixels, as a new context has the identity matrix.
void Renderer::openPlane(Traversal& t, std::size_t index) {
    while (planes_.size() <= index) {
        auto plane = std::make_unique<Plane>();
        plane->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.width, t.height);
        planes_.push_back(std::move(plane));
    }
    t.planeIndex = index;
    t.plane = planes_[index].get();
    t.cr = cairo_create(t.plane->surface);
    if (t.damage) {
        cairo_rectangle(t.cr, t.damage->x0, t.damage->y0, t.damage->x1 - t.damage->x0, t.damage->y1 - t.damage->y0);
        cairo_clip(t.cr);
    }
}

// Clears the planes and walks the tree again, whole or clipped to `damage`. Even a damaged redraw
// visits the whole tree, because videos_, inlineSerials_ and uncached_ are rebuilt by the walk.
void Renderer::redrawPlanes(Layer& root, const std::optional<PixelBox>& damage) {
    videos_.clear();
    inlineSerials_.clear();
    uncached_.clear();
    for (auto& plane : planes_) {
        // Clearing just what was drawn is enough. With damage, the part outside it keeps its
        // pixels, so `drawn` is kept as well; in a full redraw it starts over.
        PixelBox clear = plane->drawn;
        if (damage) {
            clear = {std::max(clear.x0, damage->x0), std::max(clear.y0, damage->y0), std::min(clear.x1, damage->x1),
                     std::min(clear.y1, damage->y1)};
        } else {
            plane->drawn = {};
        }
        if (clear.empty()) continue;
        cairo_t* cr = cairo_create(plane->surface);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, clear.x0, clear.y0, clear.x1 - clear.x0, clear.y1 - clear.y0);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    // Has to come before the walk, which takes these surfaces through clearSurface; those left
    // over are freed after it.
    keepSurfacesOfRemovedLayers();
    Traversal t;
    t.width = output_.width();
    t.height = output_.height();
    t.damage = damage;
    openPlane(t, 0);
    t.ctm = Transform::makeScale(scale_, scale_);
    // The walk reaches the layers below a video before the video itself, so whether it will hide
    // them must be known in advance.
    auto split = firstSplitVideo(root, t.ctm, false);
    t.hiddenByVideo = split && covers(*split);
    bottomPlaneOmitted_ = t.hiddenByVideo;
    ++pass_;
    drawLayer(root, t);
    cairo_destroy(t.cr);
    // Forget the bitmaps of layers that were not drawn this time.
    std::erase_if(caches_, [this](const auto& entry) {
        return entry.second->pass != pass_ || entry.second->layer.expired();
    });
    dropSpareSurfaces();
    // Planes past the last one used hold nothing now.
    planes_.resize(std::max<std::size_t>(t.planeIndex + 1, 1));
    drawnRevision_ = sceneRevision();
    drawnContentRevision_ = contentRevision();
}

// Draws a layer and its subtree, back to front. t.ctm holds the parent's transform on entry and is
// put back on exit, so siblings start from the same one.
void Renderer::drawLayer(Layer& layer, Traversal& t) {
    if (layer.isHidden()) return;
    double opacity = layer.presentationOpacity();
    if (opacity <= 0) return;
    // A transform that flattens the layer (a scale of 0) shows nothing, and cairo must never
    // be handed a matrix it cannot invert.
    if (std::abs(layer.affineTransform().determinant()) < 1e-12) return;
    Transform saved = t.ctm;
    t.ctm = Transform::concat(layer.transformToSuperlayer(), t.ctm);
    auto* video = dynamic_cast<VideoLayer*>(&layer);
    // A split video is blended straight into the output, outside the planes, so nothing may apply
    // to it that exists only within a plane: a group, its own opacity, an ancestor's clip or a
    // background. Otherwise drawInlineVideo paints it into the plane.
    if (video && t.groupDepth == 0 && opacity >= 1 && t.clips.empty() && !layer.backgroundColor()) {
        splitAtVideo(*video, t);
    } else {
        drawTranslucentOrPlain(layer, t, saved, opacity);
    }
    t.ctm = saved;
}

void Renderer::splitAtVideo(VideoLayer& video, Traversal& t) {
    // Composited per frame between the planes below and above it.
    videos_.push_back({std::static_pointer_cast<VideoLayer>(video.shared_from_this()), t.ctm, 0});
    // What follows lies above the video and is visible again, starting with its own sublayers.
    t.hiddenByVideo = false;
    cairo_destroy(t.cr);
    // One video and one plane are added together, which keeps videos_[i] directly above
    // planes_[i].
    openPlane(t, t.planeIndex + 1);
    for (const auto& sub : video.sublayers()) drawLayer(*sub, t);
}

void Renderer::drawTranslucentOrPlain(Layer& layer, Traversal& t, const Transform& parentCtm, double opacity) {
    // Translucency: a leaf with a single kind of content takes the alpha directly; anything
    // else is drawn as a group, sized to what the subtree covers.
    bool hasBackground = layer.backgroundColor() && !layer.backgroundColor()->isClear();
    bool leaf = layer.sublayers().empty() && !dynamic_cast<VideoLayer*>(&layer);
    // With both a background and content, separate alphas would let the background show through:
    // at opacity 0.5 the content leaves 0.5 * 0.5 = 25% of it, while a group of opaque content
    // leaves none.
    bool direct = opacity < 1 && leaf && !(hasBackground && layer.delegate());
    bool group = opacity < 1 && !direct;
    // Nothing inside a group splits the planes, so a group under the covering video stays hidden.
    if (t.hiddenByVideo && group) return;
    if (group && !beginGroup(layer, t, parentCtm)) return;
    drawOwn(layer, t, direct ? opacity : 1.0);
    drawSublayers(layer, t);
    if (group) endGroup(t, opacity);
}

bool Renderer::beginGroup(const Layer& layer, Traversal& t, const Transform& parentCtm) {
    // Takes the parent's transform, since subtreeBox applies the layer's own one itself.
    PixelBox box = subtreeBox(layer, parentCtm, t.width, t.height);
    if (box.empty()) return false;
    cairo_save(t.cr);
    cairo_identity_matrix(t.cr);
    cairo_rectangle(t.cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    // Clipping before the push matters: cairo sizes the group's surface to the current clip, so a
    // small subtree gets a small surface.
    cairo_clip(t.cr);
    cairo_push_group(t.cr);
    ++t.groupDepth;
    return true;
}

// Undoes beginGroup in reverse order. The pop returns to the plane with the box clip still set, so
// the paint stays within it; the restore then drops the clip.
void Renderer::endGroup(Traversal& t, double opacity) {
    --t.groupDepth;
    cairo_pop_group_to_source(t.cr);
    cairo_paint_with_alpha(t.cr, opacity);
    cairo_restore(t.cr);
}

void Renderer::drawOwn(Layer& layer, Traversal& t, double alpha) {
    if (t.hiddenByVideo) return;
    cairo_t* cr = t.cr;
    cairo_save(cr);
    // Clips of ancestors that mask to their bounds.
    for (const auto& clip : t.clips) {
        cairo_matrix_t cm = toCairo(clip.ctm);
        cairo_set_matrix(cr, &cm);
        GraphicsContext(cr, scale_).clipRoundedRect(clip.rect, clip.radius);
    }
    cairo_matrix_t m = toCairo(t.ctm);
    cairo_set_matrix(cr, &m);
    GraphicsContext context(cr, scale_);
    Rect bounds = layer.bounds();
    bool drew = false;
    if (layer.backgroundColor() && !layer.backgroundColor()->isClear()) {
        Color bg = *layer.backgroundColor();
        context.fillRoundedRect(bounds, layer.cornerRadius(), bg.withAlpha(bg.alpha * alpha));
        drew = true;
        t.plane->drawn.add(boxOf(bounds, t.ctm, t.width, t.height));  // before the content looks for clear pixels
    }
    if (auto* video = dynamic_cast<VideoLayer*>(&layer)) {
        // No alpha is passed because it is 1 here: drawTranslucentOrPlain does not count a video
        // as a leaf, so a translucent one is drawn in a group.
        if (drawInlineVideo(*video, t)) {
            drew = true;
            t.plane->drawn.add(boxOf(bounds, t.ctm, t.width, t.height));
        }
    } else if (layer.delegate()) {
        drew = drawContent(layer, layer.delegate()->drawingRect(layer), t, alpha) || drew;
    }
    cairo_restore(cr);
    if (drew) ++stats_.layersDrawn;
}

bool Renderer::drawInlineVideo(VideoLayer& video, Traversal& t) {
    // Taken before the frame is read: a frame pushed meanwhile leaves the serial stale, so
    // the next render draws it instead of taking it for drawn.
    inlineSerials_.emplace_back(&video, video.frameSerial());
    if (!video.currentFrame()) return false;
    VideoDraw inlineDraw{std::static_pointer_cast<VideoLayer>(video.shared_from_this()), t.ctm, 0};
    // drawVideo changes the matrix and clip and leaves undoing that to its caller.
    cairo_save(t.cr);
    if (drawVideo(inlineDraw, t.cr)) ++stats_.videoFramesDrawn;
    cairo_restore(t.cr);
    return true;
}

void Renderer::drawSublayers(Layer& layer, Traversal& t) {
    bool masks = layer.masksToBounds();
    // Pushed after drawOwn has run for this layer, so the mask limits the sublayers and not the
    // layer's own content.
    if (masks) t.clips.push_back({t.ctm, layer.bounds(), layer.cornerRadius()});
    // A video layer below may start a new plane (only outside groups), so `t.cr` is read anew.
    for (const auto& sub : layer.sublayers()) drawLayer(*sub, t);
    if (masks) t.clips.pop_back();
}

// Device box of all that the subtree may paint, used to size a group. It has to skip and clip as
// drawLayer and drawSublayers do: a box too small would cut off part of the group.
Renderer::PixelBox Renderer::subtreeBox(const Layer& layer, const Transform& parentCtm, int width, int height) const {
    PixelBox box;
    if (layer.isHidden() || layer.presentationOpacity() <= 0) return box;
    if (std::abs(layer.affineTransform().determinant()) < 1e-12) return box;
    Transform ctm = Transform::concat(layer.transformToSuperlayer(), parentCtm);
    bool hasBackground = layer.backgroundColor() && !layer.backgroundColor()->isClear();
    // Content may reach outside the bounds, so the drawing area is measured and not the bounds,
    // also when the layer masks its sublayers.
    if (layer.delegate()) box.add(boxOf(layer.delegate()->drawingRect(layer), ctm, width, height));
    if (hasBackground || dynamic_cast<const VideoLayer*>(&layer)) box.add(boxOf(layer.bounds(), ctm, width, height));
    if (layer.masksToBounds()) {
        PixelBox inner;
        for (const auto& sub : layer.sublayers()) inner.add(subtreeBox(*sub, ctm, width, height));
        PixelBox limit = boxOf(layer.bounds(), ctm, width, height);
        inner = {std::max(inner.x0, limit.x0), std::max(inner.y0, limit.y0), std::min(inner.x1, limit.x1),
                 std::min(inner.y1, limit.y1)};
        box.add(inner);
        return box;
    }
    for (const auto& sub : layer.sublayers()) box.add(subtreeBox(*sub, ctm, width, height));
    return box;
}

// Draws the delegate's content through a bitmap cached per layer, and returns whether it painted
// anything. A cached bitmap is reused while revision, scale, size and subpixel offset stay the
// same.
bool Renderer::drawContent(Layer& layer, const Rect& area, Traversal& t, double alpha) {
    cairo_t* cr = t.cr;
    const Transform& m = t.ctm;
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) {
        // Rotated or mirrored: drawn directly each time.
        cairo_save(cr);
        GraphicsContext context(cr, scale_);
        context.clip(area);
        // drawInContext takes no alpha, so translucent content is collected in a group and faded
        // as one picture.
        if (alpha < 1) cairo_push_group(cr);
        bool drew = layer.drawInContext(context);
        if (alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
        ++stats_.contentsRedrawn;
        // Keeps the revision so that contentDamage notices a change, as there is no cache entry to
        // compare with.
        uncached_.emplace_back(layer.shared_from_this(), layer.contentRevision());
        if (drew) t.plane->drawn.add(boxOf(area, m, t.width, t.height));
        return drew;
    }
    double dx0 = m.a * area.minX() + m.tx, dy0 = m.d * area.minY() + m.ty;
    double dx1 = m.a * area.maxX() + m.tx, dy1 = m.d * area.maxY() + m.ty;
    // The 1e-6 keeps rounding noise from adding a pixel: a left edge at 9.9999999 gives 10 and not
    // 9, a right edge at 20.0000001 gives 20 and not 21.
    int ix0 = int(std::floor(dx0 + 1e-6)), iy0 = int(std::floor(dy0 + 1e-6));
    int ix1 = int(std::ceil(dx1 - 1e-6)), iy1 = int(std::ceil(dy1 - 1e-6));
    int width = ix1 - ix0, height = iy1 - iy0;
    if (width <= 0 || height <= 0) return false;
    // The offset of the content's origin within the bitmap: an integer move keeps it.
    double fx = m.tx - ix0, fy = m.ty - iy0;

    auto& slot = caches_[&layer];
    if (!slot || slot->layer.lock().get() != &layer) {
        slot = std::make_unique<ContentCache>();
        slot->layer = layer.shared_from_this();
    }
    ContentCache& cache = *slot;
    cache.pass = pass_;
    // A new entry cannot pass as valid, because its xx is 0 and m.a is positive here.
    bool valid = cache.revision == layer.contentRevision() && cache.xx == m.a && cache.yy == m.d &&
                 std::abs(cache.fx - fx) < 1e-6 && std::abs(cache.fy - fy) < 1e-6 && cache.width == width &&
                 cache.height == height;
    // When a trial run paints nothing, the result is recorded without a bitmap, and later renders
    // with the same key return early at the test of cache.drew.
    if (!valid && drawsNothing(layer, area, {m.a, 0, 0, m.d, fx, fy})) {
        if (cache.surface) cairo_surface_destroy(cache.surface);
        cache.surface = nullptr;
        cache.drew = false;
        cache.revision = layer.contentRevision();
        cache.xx = m.a, cache.yy = m.d, cache.fx = fx, cache.fy = fy;
        cache.width = width, cache.height = height;
        valid = true;
    }
    if (!valid) {
        if (!cache.surface || cache.width != width || cache.height != height) {
            if (cache.surface) cairo_surface_destroy(cache.surface);
            cache.surface = clearSurface(width, height);
        }
        cairo_t* c = cairo_create(cache.surface);
        // cache.width and cache.height still describe the previous drawing. A bitmap kept at that
        // size holds old content and must be wiped; one of a new size comes clear from
        // clearSurface.
        if (cache.width == width && cache.height == height) {
            cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
            cairo_paint(c);
            cairo_set_operator(c, CAIRO_OPERATOR_OVER);
        }
        cairo_matrix_t local;
        // The same scale as on screen, with the origin moved so that the drawing area starts at
        // the bitmap's corner.
        cairo_matrix_init(&local, m.a, 0, 0, m.d, fx, fy);
        cairo_set_matrix(c, &local);
        GraphicsContext context(c, scale_);
        context.clip(area);
        cache.drew = layer.drawInContext(context);
        // Remembered for drawsNothing, which tries a cheap run first if the last real drawing of
        // this kind came out empty.
        drewNothingByKind_[contentKind(layer)] = !cache.drew;
        cairo_destroy(c);
        cairo_surface_flush(cache.surface);
        cache.revision = layer.contentRevision();
        cache.xx = m.a, cache.yy = m.d, cache.fx = fx, cache.fy = fy;
        cache.width = width, cache.height = height;
        ++stats_.contentsRedrawn;
    }
    // Updated on reuse too, since an integer move keeps the bitmap but changes the box
    // contentDamage reports.
    cache.x0 = ix0, cache.y0 = iy0;
    if (!cache.drew) return false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, cache.surface, ix0, iy0);
    if (alpha >= 1 && landsOnClearPixels({ix0, iy0, ix1, iy1}, t)) {
        // Over clear pixels a copy gives the same pixels as blending, at a fraction of the cost.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // A rectangle is filled because a paint with SOURCE would also clear the plane around the
        // bitmap.
        cairo_rectangle(cr, ix0, iy0, width, height);
        cairo_fill(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    // The bitmap's pixels exactly, within the output.
    t.plane->drawn.add({std::clamp(ix0, 0, t.width), std::clamp(iy0, 0, t.height), std::clamp(ix1, 0, t.width),
                        std::clamp(iy1, 0, t.height)});
    return true;
}

// Errs towards blending: `drawn` is one bounding box, so a bitmap in a gap between two drawn
// layers counts as overlapping. Inside a group the target is the group's surface, which `drawn`
// does not describe.
bool Renderer::landsOnClearPixels(const PixelBox& box, const Traversal& t) {
    const PixelBox& drawn = t.plane->drawn;
    bool apart = drawn.empty() || box.x1 <= drawn.x0 || drawn.x1 <= box.x0 || box.y1 <= drawn.y0 || drawn.y1 <= box.y0;
    return apart && t.groupDepth == 0 && t.clips.empty();
}

void Renderer::keepSurfacesOfRemovedLayers() {
    // A scene built anew draws bitmaps of the sizes the old one had: reusing their memory
    // saves faulting in fresh pages.
    std::erase_if(caches_, [this](auto& entry) {
        if (!entry.second->layer.expired()) return false;
        // The exchange leaves null in the entry, so its destructor does not free the surface that
        // the spare list now owns.
        if (entry.second->surface) spareSurfaces_.push_back(std::exchange(entry.second->surface, nullptr));
        return true;
    });
}

void Renderer::dropSpareSurfaces() {
    for (cairo_surface_t* surface : spareSurfaces_) cairo_surface_destroy(surface);
    spareSurfaces_.clear();
}

// Returns a clear surface of exactly this size, owned by the caller. A matching spare leaves the
// list first, so dropSpareSurfaces will not free it.
cairo_surface_t* Renderer::clearSurface(int width, int height) {
    auto spare = std::find_if(spareSurfaces_.begin(), spareSurfaces_.end(), [&](cairo_surface_t* surface) {
        return cairo_image_surface_get_width(surface) == width && cairo_image_surface_get_height(surface) == height;
    });
    if (spare == spareSurfaces_.end()) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* surface = *spare;
    spareSurfaces_.erase(spare);
    // Cleared through cairo, which then knows the surface is clear and copies the first
    // drawing into it instead of blending.
    cairo_t* c = cairo_create(surface);
    cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
    cairo_paint(c);
    cairo_destroy(c);
    return surface;
}

// Identifies content by class and not by object, so what one layer's delegate did serves as a hint
// for other layers with the same delegate class.
std::type_index Renderer::contentKind(const Layer& layer) {
    if (const LayerDelegate* delegate = layer.delegate()) return typeid(*delegate);
    return typeid(layer);
}

// Runs the drawing on a 1 x 1 surface to learn whether it paints anything, without allocating a
// full bitmap. Only the returned flag counts; the scratch pixels are not read. The remembered kind
// limits this, as content that does paint is then drawn a second time for real.
bool Renderer::drawsNothing(Layer& layer, const Rect& area, const Transform& local) {
    auto memo = drewNothingByKind_.find(contentKind(layer));
    if (memo == drewNothingByKind_.end() || !memo->second) return false;
    if (!scratch_) scratch_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* c = cairo_create(scratch_);
    cairo_matrix_t matrix = toCairo(local);
    cairo_set_matrix(c, &matrix);
    GraphicsContext context(c, scale_);
    context.clip(area);
    bool drew = layer.drawInContext(context);
    cairo_destroy(c);
    return !drew;
}

// Walks depth first, parent before sublayers, in the order of drawLayer, so it finds the video
// that will become videos_.front(). If the conditions here and in drawLayer drift apart, the
// bottom plane may be left empty with no video over it.
std::optional<Renderer::VideoDraw> Renderer::firstSplitVideo(Layer& layer, const Transform& parentCtm,
                                                            bool clipped) {
    // The conditions of drawLayer and splitAtVideo, without drawing.
    if (layer.isHidden() || layer.presentationOpacity() < 1) return std::nullopt;
    if (std::abs(layer.affineTransform().determinant()) < 1e-12) return std::nullopt;
    Transform ctm = Transform::concat(layer.transformToSuperlayer(), parentCtm);
    if (auto* video = dynamic_cast<VideoLayer*>(&layer); video && !clipped && !layer.backgroundColor())
        return VideoDraw{std::static_pointer_cast<VideoLayer>(video->shared_from_this()), ctm, 0};
    for (const auto& sub : layer.sublayers())
        if (auto split = firstSplitVideo(*sub, ctm, clipped || layer.masksToBounds())) return split;
    return std::nullopt;
}

// Just the first video counts, since it lies directly above the bottom plane, the one that can be
// left out.
bool Renderer::videoCoversOutput() const { return !videos_.empty() && covers(videos_.front()); }

// Needs output_ at its new size, which render sets before any redraw. Without a frame, or under a
// rotation or skew, the answer is no, and the layers below are drawn.
bool Renderer::covers(const VideoDraw& v) const {
    auto frame = v.layer->currentFrame();
    if (!frame) return false;
    const Transform& m = v.ctm;
    if (m.b != 0 || m.c != 0) return false;
    // A picture narrower than its layer leaves bars, and one larger is cut at the bounds, so the
    // overlap of both is what counts.
    Rect visible = v.layer->videoRect().intersection(v.layer->bounds());
    double x0 = m.a * visible.minX() + m.tx, x1 = m.a * visible.maxX() + m.tx;
    double y0 = m.d * visible.minY() + m.ty, y1 = m.d * visible.maxY() + m.ty;
    // min and max allow for a mirrored transform, where minX maps to the right edge.
    return std::min(x0, x1) <= 1e-6 && std::min(y0, y1) <= 1e-6 && std::max(x0, x1) >= output_.width() - 1e-6 &&
           std::max(y0, y1) >= output_.height() - 1e-6;
}

// Draws the current frame scaled into the layer's video rectangle and clipped to its bounds. It
// leaves matrix, clip and source changed, so callers wrap it in save and restore.
bool Renderer::drawVideo(const VideoDraw& draw, cairo_t* cr) {
    auto frame = draw.layer->currentFrame();
    if (!frame) return false;
    Rect target = draw.layer->videoRect();
    Rect bounds = draw.layer->bounds();
    if (target.isEmpty() || bounds.isEmpty()) return false;  // a zero scale would put cairo in an error state
    cairo_matrix_t m = toCairo(draw.ctm);
    cairo_set_matrix(cr, &m);
    cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    cairo_clip(cr);
    cairo_translate(cr, target.minX(), target.minY());
    // Maps frame pixels to layer units: a frame 1280 wide in a target 640 wide gives sx = 0.5, and
    // a display scale of 2 makes that one device pixel per frame pixel.
    double sx = target.width() / frame->width(), sy = target.height() / frame->height();
    cairo_scale(cr, sx, sy);
    cairo_rectangle(cr, 0, 0, frame->width(), frame->height());
    // Needed with EXTEND_PAD below, which would otherwise smear the frame's edge pixels over the
    // rest of the bounds.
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
    // Runs while the frame's matrix and both clips are still in force, so it is confined to the
    // picture.
    applyBrightness(cr, frame->width(), frame->height(), videoBrightness_);
    return true;
}

// Rebuilds the output from bottom to top: background, then plane 0, video 0, plane 1 and so on.
// Without a clip the whole output is rebuilt.
void Renderer::composite(const std::optional<PixelBox>& clip) {
    cairo_t* cr = cairo_create(output_.surface());
    if (clip) {
        cairo_rectangle(cr, clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0);
        cairo_clip(cr);
    }
    // An opaque picture over the whole output hides the background and the plane below it.
    bool covered = videoCoversOutput();
    if (!covered) {
        // SOURCE replaces the old pixels; blending a translucent background would let the previous
        // render show through.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, background_.red, background_.green, background_.blue, background_.alpha);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    for (std::size_t i = 0; i < planes_.size(); ++i) {
        const Plane& plane = *planes_[i];
        if (!plane.drawn.empty() && !(covered && i == 0)) {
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
            // No background was painted in this case, so the picture has to replace the previous
            // output instead of blending with it.
            if (covered && i == 0) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            std::uint64_t serial = videos_[i].layer->frameSerial();  // before the read, as above
            if (drawVideo(videos_[i], cr)) ++stats_.videoFramesDrawn;
            cairo_restore(cr);
            // Stored even when nothing was drawn, so a layer without a frame does not cause a
            // composite on each render until its serial changes.
            videos_[i].serial = serial;
        }
    }
    cairo_destroy(cr);
    cairo_surface_mark_dirty(output_.surface());
}

}  // namespace zuvo::ui
