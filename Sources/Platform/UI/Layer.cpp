/*
 * Implements a tree of layers with geometry, appearance and a fade animation. Property setters
 * ignore equal values, and otherwise store the new one and call markSceneChanged(); a separate
 * content revision counts changes that affect what the layer itself draws. A parent owns its
 * sublayers through shared pointers, while the link back to the parent is a plain pointer that the
 * tree operations keep in step. The animation leaves the stored opacity alone and is worked out
 * from the time whenever the presentation opacity is asked for.
 */
#include "Platform/UI/Layer.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/UI/SceneRevision.h"

#include <algorithm>
#include <atomic>

namespace zuvo::ui {
namespace {
// The number of layers that hold an animation. One whose time is up still counts until it is
// removed.
std::atomic<std::size_t> gRunningAnimations{0};
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::~Layer() {
    // Keeps the global count balanced when a layer goes away with its animation still attached.
    removeOpacityAnimation();
    // Sublayers may be held elsewhere and outlive this layer, so their plain back pointers must be
    // cleared.
    for (auto& sub : sublayers_) sub->superlayer_ = nullptr;
}

Rect Layer::frame() const {
    if (transform_.isIdentity()) {
        // `position_` is the centre: a 100 by 40 layer at (70, 50) has its frame at (20, 30).
        return {position_.x - bounds_.size.width / 2, position_.y - bounds_.size.height / 2,
                bounds_.size.width, bounds_.size.height};
    }
    // The bounding box of the transformed bounds.
    Transform t = transformToSuperlayer();
    Point corners[4] = {t.apply({bounds_.minX(), bounds_.minY()}), t.apply({bounds_.maxX(), bounds_.minY()}),
                        t.apply({bounds_.minX(), bounds_.maxY()}), t.apply({bounds_.maxX(), bounds_.maxY()})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    // All four corners are needed because a rotation can make any of them the extreme. A quarter
    // turn makes a 100 by 40 layer report a 40 by 100 frame.
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Sets position and bounds size but keeps the bounds origin. The transform is not considered, so
// frame() is sure to return the same rect just when the transform is the identity.
void Layer::setFrame(const Rect& frame) {
    setPosition({frame.midX(), frame.midY()});
    setBounds({bounds_.origin, {frame.width(), frame.height()}});
}

void Layer::setBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    // Moving the bounds origin alone keeps the content revision; a new size raises it.
    if (!(bounds.size == bounds_.size)) ++contentRevision_;
    bounds_ = bounds;
    markSceneChanged();
}

void Layer::setPosition(Point position) {
    if (position == position_) return;
    position_ = position;
    markSceneChanged();
}

void Layer::setAffineTransform(const Transform& transform) {
    if (transform == transform_) return;
    transform_ = transform;
    markSceneChanged();
}

Transform Layer::transformToSuperlayer() const {
    Transform toCentre = Transform::makeTranslation(-bounds_.midX(), -bounds_.midY());
    Transform fromCentre = Transform::makeTranslation(position_.x, position_.y);
    // The centre of the bounds goes to the origin first, so rotation and scaling happen around it,
    // and then to `position_`. For a 100 by 40 layer at (70, 50) without a transform, (0, 0) goes
    // to (-50, -20) and then to (20, 30).
    return Transform::concat(Transform::concat(toCentre, transform_), fromCentre);
}

void Layer::setOpacity(double opacity) {
    // Clamped before comparing, so asking for 1.5 on an opaque layer is no change.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    markSceneChanged();
}

void Layer::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    markSceneChanged();
}

void Layer::setBackgroundColor(std::optional<Color> color) {
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    markSceneChanged();
}

void Layer::setCornerRadius(Length radius) {
    if (radius == cornerRadius_) return;
    cornerRadius_ = radius;
    markSceneChanged();
}

void Layer::setMasksToBounds(bool masks) {
    if (masks == masksToBounds_) return;
    masksToBounds_ = masks;
    markSceneChanged();
}

// The caller must hold a reference to `child`: the erase may drop the list's last one, and `child`
// is written to afterwards.
void Layer::detachChild(Layer* child) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [child](const auto& l) { return l.get() == child; });
    if (it != sublayers_.end()) sublayers_.erase(it);
    child->superlayer_ = nullptr;
    markSceneChanged();
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) { insertSublayer(std::move(layer), sublayers_.size()); }

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    auto keep = layer;  // the layer may be held only by its current superlayer
    if (layer->superlayer_) layer->superlayer_->detachChild(layer.get());
    // Clamped after detaching, since leaving this same parent shortens the list. The index
    // therefore refers to the list without the layer: moving A to 2 in A, B, C gives B, C, A.
    index = std::min(index, sublayers_.size());
    layer->superlayer_ = this;
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
    markSceneChanged();
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
    if (!layer) return;
    auto keep = layer;
    // Detaching comes before the search, or the sibling's index could be one too high. Putting A
    // above B in A, B, C searches B, C and inserts at 1, giving B, A, C.
    if (layer->superlayer_) layer->superlayer_->detachChild(layer.get());
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [sibling](const auto& l) { return l.get() == sibling; });
    // An unknown sibling puts the layer at the end.
    std::size_t index = it == sublayers_.end() ? sublayers_.size() : static_cast<std::size_t>(it - sublayers_.begin()) + 1;
    insertSublayer(std::move(layer), index);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
    if (!layer) return;
    auto keep = layer;
    if (layer->superlayer_) layer->superlayer_->detachChild(layer.get());
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [sibling](const auto& l) { return l.get() == sibling; });
    // An unknown sibling puts the layer at the start, the opposite of the variant above.
    std::size_t index = it == sublayers_.end() ? 0 : static_cast<std::size_t>(it - sublayers_.begin());
    insertSublayer(std::move(layer), index);
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_) return;
    // The parent may hold the last reference, so this one keeps the layer alive until
    // detachChild() is done.
    auto keep = shared_from_this();
    superlayer_->detachChild(this);
}

void Layer::setNeedsDisplay() {
    ++contentRevision_;
    markContentChanged();
}

// False without a delegate; otherwise the delegate's own answer.
bool Layer::drawInContext(GraphicsContext& context) { return delegate_ && delegate_->drawLayer(*this, context); }

std::uint64_t Layer::addOpacityAnimation(double from, double to, double startTime, double duration,
                                         TimingFunction curve) {
    static std::uint64_t nextId = 0;
    // Replacing a running animation must not count the layer twice. The new one gets a fresh id,
    // so a caller can tell it from the one it replaced.
    if (!animation_) gRunningAnimations.fetch_add(1);
    animation_ = OpacityAnimation{from, to, startTime, duration, curve, ++nextId};
    markSceneChanged();
    return animation_->id;
}

void Layer::removeOpacityAnimation() {
    if (!animation_) return;
    animation_.reset();
    gRunningAnimations.fetch_sub(1);
    markSceneChanged();
}

double Layer::presentationOpacity() const {
    if (!animation_) return opacity_;
    return presentationOpacity(dispatch::mainQueue().now());
}

double Layer::presentationOpacity(double now) const {
    if (!animation_) return opacity_;
    const auto& a = *animation_;
    // Once the time is up the stored opacity shows, not `to`, so the two should match if the fade
    // is to end without a jump. The duration test also protects the division below.
    if (a.duration <= 0 || now >= a.start + a.duration) return opacity_;
    if (now <= a.start) return a.from;
    double progress = a.curve.evaluate((now - a.start) / a.duration);
    // From 0 to 1, starting at 10 and lasting 2, a time of 10.5 is a quarter of the way; a curve
    // that returns its input would give 0.25.
    return a.from + (a.to - a.from) * progress;
}

std::size_t Layer::runningAnimationCount() { return gRunningAnimations.load(); }

}  // namespace zuvo::ui
