/*
 * Maps a value to a thumb position and a dragged position back to a value. thumbRect and valueAt
 * are inverses built on the same track and thumb size, so a change to one needs the matching
 * change in the other. A drag starts in beginTracking, which stores the grab offset and starting
 * value that the later tracking calls rely on. setValue itself sends no action; the tracking
 * methods do.
 */
#include "Platform/UI/Controls/Slider.h"

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Gestures/GestureRecognizer.h"
#include "Platform/UI/Gestures/Touch.h"

#include <algorithm>

namespace zuvo::ui {
namespace {
const Color kDefaultMinimumTint = Color::rgba(0.0, 0.478, 1.0);
const Color kDefaultMaximumTint = Color::rgba(0.47, 0.47, 0.5, 0.24);
}  // namespace

std::shared_ptr<Slider> Slider::create() { return std::make_shared<Slider>(); }

void Slider::setValue(float value, bool) {
    // std::clamp needs its low bound not above its high one, which the inner max guarantees.
    value = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (value == value_) return;
    value_ = value;
    setNeedsDisplay();
}

void Slider::setMinimumValue(float minimum) {
    minimum_ = minimum;
    if (maximum_ < minimum_) maximum_ = minimum_;
    setValue(value_);
    // setValue returns early when the value is unchanged, yet the thumb still moves: 0.5 sits
    // halfway in 0 to 1 but a third along in -1 to 3.5.
    setNeedsDisplay();
}

void Slider::setMaximumValue(float maximum) {
    maximum_ = maximum;
    if (minimum_ > maximum_) minimum_ = maximum_;
    setValue(value_);
    setNeedsDisplay();
}

void Slider::setMinimumTrackTintColor(std::optional<Color> color) {
    minimumTint_ = color;
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(std::optional<Color> color) {
    maximumTint_ = color;
    setNeedsDisplay();
}

void Slider::setThumbTintColor(std::optional<Color> color) {
    thumbTint_ = color;
    setNeedsDisplay();
}

void Slider::setThumbImage(ImagePtr image, ControlState state) {
    if (image) thumbs_[state] = std::move(image);
    else thumbs_.erase(state);
    // The intrinsic height follows the thumb's height.
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

ImagePtr Slider::thumbImage(ControlState state) const {
    auto it = thumbs_.find(state);
    return it == thumbs_.end() ? nullptr : it->second;
}

ImagePtr Slider::currentThumbImage() const {
    // A state without its own image falls back to the normal one; null from both means the default
    // round thumb.
    if (auto own = thumbImage(state())) return own;
    return thumbImage(ControlState::normal);
}

Size Slider::thumbSize() const {
    if (auto img = currentThumbImage()) return img->size();
    return {defaultThumbDiameter, defaultThumbDiameter};
}

Rect Slider::trackRect(const Rect& b) const {
    Length thickness = std::min<Length>(b.height(), 4);
    return {b.minX(), b.midY() - thickness / 2, b.width(), thickness};
}

Rect Slider::thumbRect(const Rect& b, const Rect& track, float value) const {
    Size t = thumbSize();
    double range = maximum_ - minimum_;
    double f = range > 0 ? (value - minimum_) / range : 0;
    // The centre travels only between half a thumb from each end, so the thumb stays within the
    // track. With a 128-point track from 0, a 28-point thumb and f 0.5, cx is 14 + 0.5 * 100 = 64.
    double cx = track.minX() + t.width / 2 + f * std::max(0.0, track.width() - t.width);
    return {cx - t.width / 2, b.midY() - t.height / 2, t.width, t.height};
}

float Slider::valueAt(Length x) const {
    Rect track = trackRect(bounds());
    Size t = thumbSize();
    double usable = track.width() - t.width;
    // With no room to travel, the result is the minimum value.
    double f = usable > 0 ? (x - track.minX() - t.width / 2) / usable : 0;
    f = std::clamp(f, 0.0, 1.0);
    return float(minimum_ + f * (maximum_ - minimum_));
}

bool Slider::touchesThumb(Point p) const {
    Rect thumb = thumbRect(bounds(), trackRect(bounds()), value_);
    // Small thumbs get a larger touch target around the same centre: 28 points grow to 44, which
    // adds 8 on each side. Larger thumbs keep their own size.
    Length w = std::max(thumb.width(), minimumThumbTarget), h = std::max(thumb.height(), minimumThumbTarget);
    Rect target{thumb.midX() - w / 2, thumb.midY() - h / 2, w, h};
    return target.contains(p);
}

bool Slider::beginTracking(const Touch& touch) {
    Point p = touch.locationIn(this);
    if (!touchesThumb(p)) return false;
    Rect thumb = thumbRect(bounds(), trackRect(bounds()), value_);
    // Keeps the thumb from jumping to the finger: with its centre at 64 and a touch at 70 the
    // offset is 6, so the first move still maps to 64.
    grabOffset_ = p.x - thumb.midX();
    valueAtStart_ = value_;
    return true;
}

bool Slider::continueTracking(const Touch& touch) {
    float next = valueAt(touch.locationIn(this).x - grabOffset_);
    if (next != value_) {
        setValue(next);
        if (continuous_) sendActions(ControlEvents::valueChanged);
    }
    return true;
}

void Slider::endTracking(const Touch* touch) {
    if (touch) {
        float next = valueAt(touch->locationIn(this).x - grabOffset_);
        if (next != value_) {
            setValue(next);
            if (continuous_) sendActions(ControlEvents::valueChanged);
        }
    }
    // A non-continuous slider reports once, and only if the drag ended on a different value.
    // Without a final touch, the last tracked value counts.
    if (!continuous_ && value_ != valueAtStart_) sendActions(ControlEvents::valueChanged);
}

void Slider::cancelTracking() {}

Size Slider::intrinsicContentSize() const {
    return {noIntrinsicMetric, std::max<Length>(thumbSize().height, 4)};
}

Rect Slider::drawingBounds() const {
    return bounds().unionWith(thumbRect(bounds(), trackRect(bounds()), value_));
}

void Slider::draw(GraphicsContext& context, const Rect&) {
    Rect b = bounds();
    Rect track = trackRect(b);
    Rect thumb = thumbRect(b, track, value_);
    Length radius = track.height() / 2;
    context.fillRoundedRect(track, radius, maximumTint_.value_or(kDefaultMaximumTint));
    // Painted over the full track and ending at the thumb's centre, so the thumb drawn last covers
    // the seam.
    Rect filled{track.minX(), track.minY(), std::max(0.0, thumb.midX() - track.minX()), track.height()};
    if (filled.width() > 0) context.fillRoundedRect(filled, radius, minimumTint_.value_or(kDefaultMinimumTint));
    if (auto img = currentThumbImage()) {
        img->draw(context, thumb);
    } else {
        context.fillEllipse(thumb.insetBy(-0.5, -0.5), Color::black().withAlpha(0.12));
        context.fillEllipse(thumb, thumbTint_.value_or(Color::white(1)));
    }
}

bool Slider::allowsAncestorGesture(const GestureRecognizer& recognizer, const Touch& touch) const {
    if (!dynamic_cast<const PanGestureRecognizer*>(&recognizer)) return true;
    // Uses the same test as beginTracking, so an ancestor's pan is refused exactly where a drag of
    // the thumb could begin.
    return !touchesThumb(touch.locationIn(this));
}

}  // namespace zuvo::ui
