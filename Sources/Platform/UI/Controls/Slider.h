#pragma once

#include "Platform/UI/Controls/Control.h"
#include "Platform/UI/Drawing/Image.h"

#include <map>
#include <optional>

namespace zuvo::ui {

/// A horizontal track with a thumb at `value` between `minimumValue` and `maximumValue`.
/// Dragging the thumb changes the value and sends `valueChanged` (while moving when
/// continuous, else at the end). The part of the track before the thumb has the minimum
/// tint, the rest the maximum tint. An empty thumb image hides the thumb.
class Slider : public Control {
public:
    static std::shared_ptr<Slider> create();
    explicit Slider(const Rect& frame = {}) : Control(frame) {}

    float value() const { return value_; }
    /// Clamped to the range.
    void setValue(float value, bool animated = false);
    float minimumValue() const { return minimum_; }
    void setMinimumValue(float minimum);
    float maximumValue() const { return maximum_; }
    void setMaximumValue(float maximum);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    std::optional<Color> minimumTrackTintColor() const { return minimumTint_; }
    void setMinimumTrackTintColor(std::optional<Color> color);
    std::optional<Color> maximumTrackTintColor() const { return maximumTint_; }
    void setMaximumTrackTintColor(std::optional<Color> color);
    void setThumbTintColor(std::optional<Color> color);

    /// nullptr restores the default thumb for `state`.
    void setThumbImage(ImagePtr image, ControlState state = ControlState::normal);
    ImagePtr thumbImage(ControlState state = ControlState::normal) const;
    ImagePtr currentThumbImage() const;

    Rect trackRect(const Rect& bounds) const;
    Rect thumbRect(const Rect& bounds, const Rect& track, float value) const;

    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch* touch) override;
    void cancelTracking() override;

    Size intrinsicContentSize() const override;
    /// The thumb may stand out of a slider thinner than it.
    Rect drawingBounds() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    /// A drag that begins on the thumb belongs to the slider, not to an ancestor's pan.
    bool allowsAncestorGesture(const GestureRecognizer& recognizer, const Touch& touch) const override;

    static constexpr Length defaultThumbDiameter = 28;
    static constexpr Length minimumThumbTarget = 44;

private:
    Size thumbSize() const;
    float valueAt(Length x) const;
    bool touchesThumb(Point point) const;

    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    bool continuous_ = true;
    std::optional<Color> minimumTint_;
    std::optional<Color> maximumTint_;
    std::optional<Color> thumbTint_;
    std::map<ControlState, ImagePtr> thumbs_;
    Length grabOffset_ = 0;
    float valueAtStart_ = 0;
};

}  // namespace zuvo::ui
