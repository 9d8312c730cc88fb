#pragma once

#include "Core/ZuvoFoundation/Combine/Value.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutGuide.h"
#include "Platform/UI/Layout/LayoutItem.h"
#include "Platform/UI/TimingFunction.h"
#include "Platform/UI/TraitCollection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::ui {

class GestureRecognizer;
class GraphicsContext;
class Touch;

enum class LayoutAxis { horizontal, vertical };

/// Timing curve of `View::animate`.
enum class AnimationCurve { easeInOut, easeIn, easeOut, linear };

/// A rectangle of the interface: geometry in its superview's space, ordered subviews (a later
/// one lies above), appearance kept on its layer, layout by constraints, custom drawing,
/// touches, gesture recognisers. Views live in `std::shared_ptr`; a view owns its subviews,
/// and a subview's `superview()` is a plain back pointer. Main thread only.
class View : public LayoutItem, public LayerDelegate, public std::enable_shared_from_this<View> {
public:
    static std::shared_ptr<View> create(const Rect& frame = {});
    explicit View(const Rect& frame = {});
    ~View() override;

    // Geometry. The frame is in the superview's bounds space; with a transform it is the
    // bounding box of the transformed bounds, and layout sets centre and bounds instead.
    Rect frame() const { return layer_->frame(); }
    void setFrame(const Rect& frame);
    Rect bounds() const { return layer_->bounds(); }
    void setBounds(const Rect& bounds);
    Point center() const { return layer_->position(); }
    void setCenter(Point center);
    Transform transform() const { return layer_->affineTransform(); }
    void setTransform(const Transform& transform);

    // Hierarchy.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    virtual void addSubview(std::shared_ptr<View> view);
    virtual void insertSubview(std::shared_ptr<View> view, std::size_t index);
    virtual void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    virtual void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    /// Detaches the view; constraints between its tree and the rest are dropped.
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOf(const View* view) const;
    /// The topmost ancestor (the view itself when it has no superview).
    View* rootView();
    View* viewWithTag(int tag);

    // Appearance.
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    /// The alpha as an observable value: the current value on subscription, then each change.
    Value<double> alphaValue() const { return _alpha.wrappedValue(); }
    bool isHidden() const { return layer_->isHidden(); }
    void setHidden(bool hidden);
    std::optional<Color> backgroundColor() const { return layer_->backgroundColor(); }
    void setBackgroundColor(std::optional<Color> color) { layer_->setBackgroundColor(color); }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    Layer& layer() const { return *layer_; }
    const std::shared_ptr<Layer>& layerPointer() const { return layer_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    // Drawing.
    void setNeedsDisplay() { layer_->setNeedsDisplay(); }
    /// Custom drawing in the view's bounds space, clipped to `drawingBounds()`. The default
    /// draws nothing; overrides need not call it.
    virtual void draw(GraphicsContext& context, const Rect& rect);
    bool drawLayer(Layer& layer, GraphicsContext& context) override;
    Rect drawingRect(const Layer&) const override { return drawingBounds(); }
    /// Where `draw` may paint: the bounds, unless the content reaches beyond them.
    virtual Rect drawingBounds() const { return bounds(); }

    // Layout.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    /// Solves the constraints of this view's whole tree if they changed and runs the pending
    /// `layoutSubviews()` calls, top down.
    void layoutIfNeeded();
    /// Called on each layout pass of this view, after its frame and its subviews' frames
    /// are set from the constraints.
    virtual void layoutSubviews() {}
    void setNeedsUpdateConstraints() { setNeedsLayout(); }
    /// Constraints kept by this view (active ones whose nearest common ancestor it is).
    const std::vector<LayoutConstraintPtr>& constraints() const { return constraints_; }

    static constexpr Length noIntrinsicMetric = -1;
    /// The size the content wants; either dimension may be `noIntrinsicMetric`.
    virtual Size intrinsicContentSize() const { return {noIntrinsicMetric, noIntrinsicMetric}; }
    /// Like `intrinsicContentSize`, for content that wraps: the size at a given width.
    virtual Size intrinsicContentSizeForWidth(Length width) const { return intrinsicContentSize(); }
    /// Whether the intrinsic height depends on the width (wrapping text).
    virtual bool hasHeightForWidth() const { return false; }
    void invalidateIntrinsicContentSize();
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    LayoutPriority contentHuggingPriority(LayoutAxis axis) const { return hugging_[index(axis)]; }
    void setContentHuggingPriority(LayoutPriority priority, LayoutAxis axis);
    LayoutPriority contentCompressionResistancePriority(LayoutAxis axis) const { return compression_[index(axis)]; }
    void setContentCompressionResistancePriority(LayoutPriority priority, LayoutAxis axis);

    LayoutGuide& safeAreaLayoutGuide();
    /// The part of the view's bounds not covered by the root's safe-area insets.
    EdgeInsets safeAreaInsets() const;

    // Traits.
    TraitCollection traitCollection() const { return traits_; }
    virtual void traitCollectionDidChange(std::optional<TraitCollection> previous) {}

    // Hit testing, coordinates and touches.
    /// The deepest visible, interactive descendant containing `point` (in this view's bounds
    /// space), or nullptr. Hidden views, views with alpha below 0.01 and views with user
    /// interaction off are skipped with their subtrees.
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;
    Point convertTo(Point point, const View* view) const;
    Point convertFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    /// Maps this view's bounds space into the root's bounds space.
    Transform transformToRoot() const;

    /// Touch handling; the default passes the touch to the superview.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    /// Whether a recogniser attached to an ancestor may act on a touch that began in this
    /// view. Buttons keep single taps to themselves, sliders their drags.
    virtual bool allowsAncestorGesture(const GestureRecognizer& recognizer, const Touch& touch) const { return true; }

    // Animation.
    /// Runs `animations` at once; alpha changes made in it are shown gradually over
    /// `duration` seconds after `delay`, on the main queue's clock. `completion` runs on the
    /// main queue when the animation ends (true), or is replaced by a newer one (false).
    static void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});

    // LayoutItem.
    View* owningView() override { return this; }
    std::string debugName() const override;

    /// Layout engine bookkeeping (frames set by a solve; they do not count as a change of
    /// the constraint system).
    void applyLayoutFrame(Point center, Size size);
    std::uint64_t solvedLayoutRevision = 0;
    /// Constraints that this view adds for its own content (a stack view's arrangement).
    virtual void appendInternalConstraints(std::vector<LayoutConstraintPtr>& out) {}

protected:
    /// Called when a direct subview's hidden flag changes.
    virtual void subviewVisibilityChanged(View* subview) {}
    virtual void willRemoveSubview(View* subview) {}
    virtual void didAddSubview(View* subview) {}
    /// Called on the view itself once it has been added to a superview.
    virtual void didMoveToSuperview() {}
    /// Sets the traits of this view's tree, telling each view whose traits change.
    void propagateTraits(const TraitCollection& traits);
    EdgeInsets rootSafeAreaInsets_;

private:
    friend class LayoutConstraint;
    static std::size_t index(LayoutAxis axis) { return axis == LayoutAxis::horizontal ? 0 : 1; }
    void insertAt(std::shared_ptr<View> view, std::size_t index);
    void dropConstraintsCrossing(View* detached);
    void runLayoutPasses();
    bool runPendingLayoutSubviews();

    std::shared_ptr<Layer> layer_;
    ValueSubject<double> _alpha{1.0};
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<LayoutConstraintPtr> constraints_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::unique_ptr<LayoutGuide> safeArea_;
    TraitCollection traits_;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool translatesAutoresizingMask_ = true;
    bool needsLayout_ = true;
    bool inLayoutSubviews_ = false;
    LayoutPriority hugging_[2] = {layoutPriority::defaultLow, layoutPriority::defaultLow};
    LayoutPriority compression_[2] = {layoutPriority::defaultHigh, layoutPriority::defaultHigh};
    int serial_;
};

using ViewPtr = std::shared_ptr<View>;

}  // namespace zuvo::ui
