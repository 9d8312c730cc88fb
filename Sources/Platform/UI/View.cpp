/*
 * Keeps a tree of views, each backed by one layer that holds its geometry and opacity. Frame and
 * hierarchy changes move the layout revision or set `needsLayout_`; `layoutIfNeeded` then starts
 * at the root, solves the constraints and runs the pending `layoutSubviews` calls until both
 * settle or the pass limit is reached. A parent owns its subviews, while `superview_` is a raw
 * back pointer kept in step on insertion, removal and destruction. Coordinates are converted by
 * way of the root. `animate` gathers the alpha changes made inside its block through the shared
 * `gTransaction`.
 */
#include "Platform/UI/View.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/UI/Gestures/GestureRecognizer.h"
#include "Platform/UI/Gestures/Touch.h"
#include "Platform/UI/Layout/LayoutEngine.h"
#include "Platform/UI/SceneRevision.h"

#include <algorithm>
#include <cmath>

namespace zuvo::ui {
namespace {

int nextSerial() {
    static int serial = 0;
    return ++serial;
}

/// The alpha changes recorded inside `View::animate`'s block.
struct AnimationTransaction {
    double duration;
    double delay;
    TimingFunction curve;
    std::vector<std::pair<std::weak_ptr<View>, double>> fromValues;  // view, alpha shown before
};
// The innermost `animate` block now running, null outside one. It points to a local of `animate`,
// so it must not be kept beyond the block.
AnimationTransaction* gTransaction = nullptr;

TimingFunction timingFor(AnimationCurve curve) {
    switch (curve) {
    case AnimationCurve::easeIn: return TimingFunction::easeIn();
    case AnimationCurve::easeOut: return TimingFunction::easeOut();
    case AnimationCurve::linear: return TimingFunction::linear();
    case AnimationCurve::easeInOut: break;
    }
    return TimingFunction::easeInOut();
}

}  // namespace

std::shared_ptr<View> View::create(const Rect& frame) { return std::make_shared<View>(frame); }

View::View(const Rect& frame) : layer_(Layer::create()), serial_(nextSerial()) {
    layer_->setDelegate(this);
    layer_->setFrame(frame);
}

View::~View() {
    for (auto& c : constraints_) c->installedOn_ = nullptr;
    constraints_.clear();
    safeArea_.reset();
    // A subview held elsewhere outlives this view, so its raw back pointer has to be cleared; the
    // layer's delegate pointer is cleared below for the same reason.
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    subviews_.clear();
    layer_->setDelegate(nullptr);
}

std::string View::debugName() const { return "View#" + std::to_string(serial_); }

// Geometry.

void View::setFrame(const Rect& frame) {
    Size old = bounds().size;
    layer_->setFrame(frame);
    markLayoutChanged();
    // A mere move leaves the arrangement inside the view as it was, so only a new size asks for
    // `layoutSubviews`.
    if (!(bounds().size == old)) setNeedsLayout();
}

void View::setBounds(const Rect& bounds) {
    Size old = this->bounds().size;
    layer_->setBounds(bounds);
    markLayoutChanged();
    if (!(bounds.size == old)) setNeedsLayout();
}

void View::setCenter(Point center) {
    layer_->setPosition(center);
    markLayoutChanged();
}

void View::setTransform(const Transform& transform) { layer_->setAffineTransform(transform); }

// Unlike `setFrame`, leaves the layout revision alone, so placing a view this way does not itself
// call for another solve. A new size still gets `layoutSubviews` run, and the origin of the bounds
// is kept.
void View::applyLayoutFrame(Point center, Size size) {
    layer_->setPosition(center);
    if (!(layer_->bounds().size == size)) {
        layer_->setBounds({layer_->bounds().origin, size});
        setNeedsLayout();
    }
}

// Hierarchy.

void View::addSubview(std::shared_ptr<View> view) { insertAt(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) { insertAt(std::move(view), index); }

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    if (!view) return;
    auto keep = view;
    // Taking the view out first means the sibling's index found below needs no correction. Moving
    // a above b in [a, b, c]: b is then at 0, a goes in at 1, and the result is [b, a, c].
    if (view->superview_ == this) view->removeFromSuperview();
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [sibling](const auto& v) { return v.get() == sibling; });
    insertAt(std::move(view), it == subviews_.end() ? subviews_.size() : std::size_t(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    if (!view) return;
    auto keep = view;
    if (view->superview_ == this) view->removeFromSuperview();
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [sibling](const auto& v) { return v.get() == sibling; });
    // An unknown sibling sends the view to the back here, but to the front in
    // `insertSubviewAbove`.
    insertAt(std::move(view), it == subviews_.end() ? 0 : std::size_t(it - subviews_.begin()));
}

void View::insertAt(std::shared_ptr<View> view, std::size_t index) {
    // Inserting a view into itself or its own descendant would close the tree into a ring, and the
    // walks up to the root would never end.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    if (view->superview_) {
        if (view->superview_ == this) {
            auto it = std::find(subviews_.begin(), subviews_.end(), view);
            // `index` counts the list as it is before the removal. Moving a to 2 in [a, b, c]
            // becomes 1 once a is gone, which still puts it between b and c.
            if (it != subviews_.end() && std::size_t(it - subviews_.begin()) < index) --index;
        }
        view->removeFromSuperview();
    }
    index = std::min(index, subviews_.size());
    // The layer goes just below the layer of the subview now at `index`, so views and layers
    // keep one order while other sublayers (the video layer) keep their places.
    if (index < subviews_.size()) layer_->insertSublayerBelow(view->layer_, subviews_[index]->layer_.get());
    else layer_->addSublayer(view->layer_);
    view->superview_ = this;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->propagateTraits(traits_);
    view->setNeedsLayout();
    // A parent busy in `layoutSubviews` is not flagged again; otherwise one that adds subviews
    // there would be laid out once more in the next pass.
    if (!inLayoutSubviews_) setNeedsLayout();
    markLayoutChanged();
    // The hooks come last, when the list, the layers and the back pointer already agree.
    didAddSubview(view.get());
    view->didMoveToSuperview();
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    // The parent's list may hold the last reference; without this one, the erase below would
    // destroy the view while it is still running.
    auto keep = shared_from_this();
    parent->willRemoveSubview(this);
    // Has to come before `superview_` is cleared, because the search for constraints climbs from
    // there.
    dropConstraintsCrossing(this);
    layer_->removeFromSuperlayer();
    std::erase_if(parent->subviews_, [this](const auto& v) { return v.get() == this; });
    superview_ = nullptr;
    if (!parent->inLayoutSubviews_) parent->setNeedsLayout();
    markLayoutChanged();
}

void View::dropConstraintsCrossing(View* detached) {
    // Constraints between the detached tree and the rest are kept by a common ancestor
    // above it; drop every one that names an item inside the detached tree.
    auto inside = [detached](LayoutItem* item) {
        if (!item) return false;
        View* v = item->owningView();
        return v && (v == detached || v->isDescendantOf(detached));
    };
    for (View* ancestor = detached->superview_; ancestor; ancestor = ancestor->superview_) {
        // Gathered first and deactivated afterwards, since deactivating may change the list being
        // walked.
        std::vector<LayoutConstraintPtr> crossing;
        for (const auto& c : ancestor->constraints_)
            if (inside(c->firstItem()) || inside(c->secondItem())) crossing.push_back(c);
        for (const auto& c : crossing) c->setActive(false);
    }
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    // The list and the layers are reordered together: hit testing follows the list and drawing
    // follows the layers, so both must name the same view as frontmost.
    subviews_.erase(it);
    subviews_.push_back(keep);
    layer_->addSublayer(keep->layer_);
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
    layer_->insertSublayer(keep->layer_, 0);
}

bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

View* View::rootView() {
    View* v = this;
    while (v->superview_) v = v->superview_;
    return v;
}

View* View::viewWithTag(int tag) {
    // The view itself comes first, then each subtree in back-to-front order, so the first match in
    // that order wins when tags repeat.
    if (tag_ == tag) return this;
    for (auto& sub : subviews_)
        if (View* found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

// Appearance.

void View::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (gTransaction && alpha != layer_->opacity()) {
        // Records the opacity on display, not the one last set, so an animation begun in the
        // middle of another carries on from there without a jump.
        gTransaction->fromValues.emplace_back(weak_from_this(), layer_->presentationOpacity());
    }
    layer_->setOpacity(alpha);
    _alpha.send(alpha);
}

void View::setHidden(bool hidden) {
    // Without this check the superview would be told of visibility changes that did not happen.
    if (hidden == isHidden()) return;
    layer_->setHidden(hidden);
    if (superview_) superview_->subviewVisibilityChanged(this);
}

// Drawing.

namespace {
// Set by the base `draw`, so the renderer knows a plain view drew nothing.
thread_local bool gBaseDrawRan = false;
}  // namespace

void View::draw(GraphicsContext&, const Rect&) { gBaseDrawRan = true; }

bool View::drawLayer(Layer&, GraphicsContext& context) {
    // Cleared first, as an earlier view drawn on this thread may have left it set. If `draw`
    // reaches the base version, the flag is set and the result is false.
    gBaseDrawRan = false;
    draw(context, bounds());
    return !gBaseDrawRan;
}

// Layout.

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translates == translatesAutoresizingMask_) return;
    translatesAutoresizingMask_ = translates;
    markLayoutChanged();
}

void View::setNeedsLayout() { needsLayout_ = true; }

void View::invalidateIntrinsicContentSize() { markLayoutChanged(); }

Size View::sizeThatFits(Size) const {
    Size intrinsic = intrinsicContentSize();
    // A negative intrinsic length means the view has none on that axis and keeps its present one:
    // (-1, 20) in a 100x50 view gives 100x20.
    return {intrinsic.width < 0 ? bounds().size.width : intrinsic.width,
            intrinsic.height < 0 ? bounds().size.height : intrinsic.height};
}

void View::sizeToFit() {
    Size size = sizeThatFits(bounds().size);
    Rect f = frame();
    setFrame({f.origin, size});
}

void View::setContentHuggingPriority(LayoutPriority priority, LayoutAxis axis) {
    hugging_[index(axis)] = priority;
    markLayoutChanged();
}

void View::setContentCompressionResistancePriority(LayoutPriority priority, LayoutAxis axis) {
    compression_[index(axis)] = priority;
    markLayoutChanged();
}

LayoutGuide& View::safeAreaLayoutGuide() {
    if (!safeArea_) safeArea_ = std::make_unique<LayoutGuide>(this, LayoutGuide::Kind::safeArea);
    return *safeArea_;
}

EdgeInsets View::safeAreaInsets() const {
    const View* root = this;
    while (root->superview_) root = root->superview_;
    Rect safe = root->bounds().inset(root->rootSafeAreaInsets_);
    if (root == this) return rootSafeAreaInsets_;
    // With a top inset of 40 in the root, a view starting at y = 10 gets 30, while one starting at
    // 60 would get -20 and is clamped to 0. An inset is also held to the view's own extent.
    Rect r = convertRectTo(bounds(), root);
    // The inner max keeps the upper limit from falling below zero, where `std::clamp` would be
    // undefined.
    auto clampTo = [](double v, double limit) { return std::clamp(v, 0.0, std::max(0.0, limit)); };
    return {clampTo(safe.minY() - r.minY(), r.height()), clampTo(safe.minX() - r.minX(), r.width()),
            clampTo(r.maxY() - safe.maxY(), r.height()), clampTo(r.maxX() - safe.maxX(), r.width())};
}

// Starts at the root even when called on a leaf, since a constraint held by an ancestor can decide
// this view's frame.
void View::layoutIfNeeded() { rootView()->runLayoutPasses(); }

void View::runLayoutPasses() {
    // Constraint changes made by `layoutSubviews()` are solved in the next pass; a view
    // that keeps invalidating itself is left for the next call.
    for (int pass = 0; pass < 8; ++pass) {
        bool solved = false;
        if (solvedLayoutRevision != layoutRevision()) {
            layout::solve(*this);
            // Read after the solve, so changes made by the solve itself count as seen; later ones
            // made in `layoutSubviews` move the revision on and cause a solve in the next pass.
            solvedLayoutRevision = layoutRevision();
            solved = true;
        }
        bool ranLayout = runPendingLayoutSubviews();
        // A pass that neither solved nor laid anything out would only repeat itself, so the tree
        // has settled.
        if (!solved && !ranLayout) break;
    }
}

bool View::runPendingLayoutSubviews() {
    bool ran = false;
    if (needsLayout_) {
        // Cleared before the call, so that a `setNeedsLayout` made inside `layoutSubviews` lasts
        // until the next pass.
        needsLayout_ = false;
        inLayoutSubviews_ = true;
        // `layoutSubviews` may take this view out of its parent and so drop its last owner.
        auto keep = shared_from_this();
        layoutSubviews();
        inLayoutSubviews_ = false;
        ran = true;
    }
    auto subviews = subviews_;  // layoutSubviews may change the list
    // The recursive call stands to the left of `||`; the other way round, a true `ran` would skip
    // the remaining subviews. Views that have left this parent meanwhile are passed over.
    for (auto& sub : subviews)
        if (sub->superview_ == this) ran = sub->runPendingLayoutSubviews() || ran;
    return ran;
}

// Traits.

void View::propagateTraits(const TraitCollection& traits) {
    std::optional<TraitCollection> previous = traits_;
    bool changed = !(traits == traits_);
    traits_ = traits;
    // Called after the new traits are stored, so the handler reads the new ones from the view and
    // gets the old ones as its argument.
    if (changed) traitCollectionDidChange(previous);
    // Walks a copy, because a trait handler further down may add or remove subviews.
    auto subviews = subviews_;
    for (auto& sub : subviews) sub->propagateTraits(traits);
}

// Hit testing and coordinates.

View* View::hitTest(Point point) {
    if (!userInteractionEnabled_ || isHidden() || alpha() < 0.01) return nullptr;
    // A point outside the bounds rules out the whole subtree, so a subview reaching beyond them
    // cannot be hit there.
    if (!pointInside(point)) return nullptr;
    // Runs from the last subview to the first, so the frontmost one under the point wins; this
    // view is the answer only when no subview takes it.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* sub = it->get();
        if (std::abs(sub->transform().determinant()) < 1e-12) continue;  // flattened: nothing to touch
        Point local = sub->layer_->transformToSuperlayer().inverted().apply(point);
        if (View* hit = sub->hitTest(local)) return hit;
    }
    return this;
}

bool View::pointInside(Point point) const { return bounds().contains(point); }

Transform View::transformToRoot() const {
    Transform t;
    // Stops before the root's own transform: the result is in the root's bounds space, whatever
    // the root's position.
    for (const View* v = this; v->superview_; v = v->superview_)
        t = Transform::concat(t, v->layer_->transformToSuperlayer());
    return t;
}

Point View::convertTo(Point point, const View* view) const {
    // A null `view` stands for the root's coordinates. Otherwise both views must share a root, or
    // the two halves of the conversion do not meet in the same space.
    Point inRoot = transformToRoot().apply(point);
    return view ? view->transformToRoot().inverted().apply(inRoot) : inRoot;
}

Point View::convertFrom(Point point, const View* view) const {
    Point inRoot = view ? view->transformToRoot().apply(point) : point;
    return transformToRoot().inverted().apply(inRoot);
}

Rect View::convertRectTo(const Rect& rect, const View* view) const {
    // All four corners are needed, since under rotation any of them can be outermost. The result
    // is the enclosing upright box: a 10x10 square turned by 45 degrees gives one about 14.1 wide.
    Point corners[4] = {convertTo({rect.minX(), rect.minY()}, view), convertTo({rect.maxX(), rect.minY()}, view),
                        convertTo({rect.minX(), rect.maxY()}, view), convertTo({rect.maxX(), rect.maxY()}, view)};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void View::touchesBegan(const Touch& touch) {
    // An unhandled touch climbs to the superview and is dropped at the root; an override that does
    // not call this version ends the climb. The other three phases work alike.
    if (superview_) superview_->touchesBegan(touch);
}
void View::touchesMoved(const Touch& touch) {
    if (superview_) superview_->touchesMoved(touch);
}
void View::touchesEnded(const Touch& touch) {
    if (superview_) superview_->touchesEnded(touch);
}
void View::touchesCancelled(const Touch& touch) {
    if (superview_) superview_->touchesCancelled(touch);
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // A recognizer serves one view at a time, so its former view lets go before it is attached
    // here. The argument keeps it alive in between.
    if (View* old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    recognizer->attach(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [recognizer](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->attach(nullptr);
    recognizers_.erase(it);
}

// Animation.

void View::animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    AnimationTransaction transaction{duration, delay, timingFor(curve), {}};
    // Saved and put back around the block, so a nested `animate` collects its own changes and the
    // outer one then goes on collecting.
    AnimationTransaction* outer = gTransaction;
    gTransaction = &transaction;
    if (animations) animations();
    gTransaction = outer;

    auto& queue = dispatch::mainQueue();
    // Called at time 10 with a delay of 0.1 and a duration of 0.3, the fade starts at 10.1 and the
    // completion is due at 10.4.
    double start = queue.now() + delay;
    struct Entry {
        std::weak_ptr<Layer> layer;
        std::uint64_t animation;
    };
    std::vector<Entry> entries;
    for (auto& [weakView, from] : transaction.fromValues) {
        auto view = weakView.lock();
        if (!view) continue;
        Layer& layer = *view->layer_;
        // The layer already holds the final alpha set by the block; the animation only governs
        // what is shown on the way there from `from`.
        entries.push_back({view->layer_, layer.addOpacityAnimation(from, layer.opacity(), start, duration,
                                                                    transaction.curve)});
    }
    // The animation ends on the main queue's clock; one replaced meanwhile by a newer
    // animation of the same layer reports false.
    queue.asyncAfter(std::max(0.0, delay + duration), [entries, completion] {
        // Stays true when the block changed no alpha or the layers are gone, so the completion
        // still runs after the full time.
        bool finished = true;
        for (const auto& e : entries) {
            auto layer = e.layer.lock();
            if (!layer) continue;
            // Matching the id makes sure that only this call's own animation is removed, never a
            // newer one that is still running.
            if (layer->opacityAnimationId() == e.animation) layer->removeOpacityAnimation();
            else finished = false;
        }
        if (completion) completion(finished);
    });
}

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
    animate(duration, 0, AnimationCurve::easeInOut, animations, std::move(completion));
}

}  // namespace zuvo::ui
