/*
 * Turns drags and taps on the timeline into slider states for the delegate. Drags come in through
 * touchDown and the tracking overrides, taps through a gesture recognizer, and all of them leave
 * through `tell`, which drops the state when no delegate is alive.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoTimelineSlider.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/Extensions/KitImage.h"

#include <cmath>

namespace zuvo {

bool sliderAreaContains(const ui::View& slider, ui::Point point) {
    ui::Rect area = slider.superview() ? slider.superview()->bounds() : slider.bounds();
    return ui::Rect(0, 0, area.width(), area.height()).contains(point);
}

ZuvoTimelineSlider::ZuvoTimelineSlider(float duration) : duration(duration) {}

// The maximum is set from `duration` only here, while `sliderDidTouch` reads the field at each
// tap, so a later change of duration has to update both.
void ZuvoTimelineSlider::setup() {
    setThumbImage(kitImage(thumbImageName, forCurrentDevice(thumbDiameter)));
    setMinimumValue(0);
    setMaximumValue(std::round(duration));
    setMinimumTrackTintColor(white);
    setMaximumTrackTintColor(quartelWhite);
    setTranslatesAutoresizingMaskIntoConstraints(false);
    addAction(ui::ControlEvents::touchDown, [this](ui::Control&) { sliderStartDrag(); });
    addGestureRecognizer(ui::TapGestureRecognizer::create([this](ui::GestureRecognizer& r) { sliderDidTouch(r); }));
    heightAnchor().constraintEqualToConstant(forCurrentDevice(height))->setActive(true);
}

void ZuvoTimelineSlider::tell(const ZuvoSliderState& state) {
    if (auto d = delegate.lock()) d->sliderDidChangeState(*this, state);
}

void ZuvoTimelineSlider::sliderStartDrag() { tell(ZuvoSliderState::started()); }

void ZuvoTimelineSlider::sliderDidTouch(ui::GestureRecognizer& recognizer) {
    // The tap's share of the width is scaled to seconds: x 50 on a width of 200 with a duration of
    // 120 gives 30.
    float value = float(recognizer.locationIn(this).x / frame().width() * duration);
    setValue(value);
    tell(ZuvoSliderState::finished(value));
}

bool ZuvoTimelineSlider::continueTracking(const ui::Touch& touch) {
    tell(ZuvoSliderState::updating(value()));
    return Slider::continueTracking(touch);
}

void ZuvoTimelineSlider::endTracking(const ui::Touch* touch) {
    tell(ZuvoSliderState::finished(value()));
    Slider::endTracking(touch);
}

// A cancelled drag also ends in `finished`, so a delegate that saw `started` still gets its
// closing state.
void ZuvoTimelineSlider::cancelTracking() {
    Slider::cancelTracking();
    tell(ZuvoSliderState::finished(value()));
}

bool ZuvoTimelineSlider::pointInside(ui::Point point) const { return sliderAreaContains(*this, point); }

}  // namespace zuvo
