#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/TimingFunction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo::ui {

class GraphicsContext;
class Layer;

/// Draws a layer's content; a view is the delegate of its own layer.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    /// Returns false when it certainly drew nothing.
    virtual bool drawLayer(Layer& layer, GraphicsContext& context) = 0;
    /// The area drawing is clipped to, in the layer's bounds space.
    virtual Rect drawingRect(const Layer& layer) const;
};

/// A node of the composited tree: geometry (position of the bounds' centre in the
/// superlayer, bounds, affine transform about that centre), opacity, hidden flag, background
/// colour with corner radius, optional clipping, and ordered sublayers (a later one lies
/// above). Main thread only.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    static std::shared_ptr<Layer> create();
    Layer() = default;
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Geometry.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point position() const { return position_; }
    void setPosition(Point position);
    Transform affineTransform() const { return transform_; }
    void setAffineTransform(const Transform& transform);
    /// Maps points of this layer's bounds space into its superlayer's bounds space.
    Transform transformToSuperlayer() const;

    // Appearance.
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    Length cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(Length radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);

    // Tree.
    Layer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
    void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
    void removeFromSuperlayer();

    // Content.
    LayerDelegate* delegate() const { return delegate_; }
    void setDelegate(LayerDelegate* delegate) { delegate_ = delegate; }
    /// Asks for the content to be drawn again.
    void setNeedsDisplay();
    /// Moves whenever the content must be drawn again (a redraw request or a new size); the
    /// renderer keeps each layer's drawn content until it moves.
    std::uint64_t contentRevision() const { return contentRevision_; }
    /// Draws this layer's own content (not its background or sublayers) in its bounds space.
    /// Returns false when it certainly drew nothing.
    virtual bool drawInContext(GraphicsContext& context);

    // Opacity animation: the model value changes at once, the presentation value follows
    // the curve on the main queue's clock.
    /// Returns the animation's id; a later animation of this layer replaces it.
    std::uint64_t addOpacityAnimation(double from, double to, double startTime, double duration, TimingFunction curve);
    void removeOpacityAnimation();
    bool hasOpacityAnimation() const { return animation_.has_value(); }
    /// Id of the running opacity animation, 0 when none runs.
    std::uint64_t opacityAnimationId() const { return animation_ ? animation_->id : 0; }
    /// The opacity as it is shown at the main queue's current time.
    double presentationOpacity() const;
    double presentationOpacity(double now) const;
    /// Number of opacity animations running in the process (the renderer redraws while any run).
    static std::size_t runningAnimationCount();

private:
    struct OpacityAnimation {
        double from, to, start, duration;
        TimingFunction curve;
        std::uint64_t id;
    };
    void detachChild(Layer* child);

    Point position_;
    Rect bounds_;
    Transform transform_;
    double opacity_ = 1;
    bool hidden_ = false;
    std::optional<Color> backgroundColor_;
    Length cornerRadius_ = 0;
    bool masksToBounds_ = false;
    Layer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    LayerDelegate* delegate_ = nullptr;
    std::optional<OpacityAnimation> animation_;
    std::uint64_t contentRevision_ = 1;
};

inline Rect LayerDelegate::drawingRect(const Layer& layer) const { return layer.bounds(); }

}  // namespace zuvo::ui
