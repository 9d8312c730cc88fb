#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoSliderState.h"
#include "Platform/UI/Controls/Slider.h"
#include "Platform/UI/Gestures/GestureRecognizer.h"

#include <memory>
#include <vector>

namespace zuvo {

class ZuvoTimelineSlider;

class ZuvoTimelineSliderDelegate {
public:
    virtual ~ZuvoTimelineSliderDelegate() = default;
    virtual void sliderDidChangeState(ZuvoTimelineSlider& slider, const ZuvoSliderState& state) = 0;
};

/// The timeline's thumb and played track, from 0 to the duration in whole seconds. It tells
/// its delegate when a drag starts, while it moves (the value before the move), when it ends
/// or is cancelled, and when a single tap puts the thumb at the tapped point.
class ZuvoTimelineSlider : public ui::Slider {
public:
    static inline const ui::Color white = ui::Color::white(1);
    static inline const ui::Color quartelWhite = ui::Color::white(1, 0.25);
    static constexpr const char* thumbImageName = "white-circle";
    static inline const std::vector<Constraint> thumbDiameter = {Constraint::iPhoneX(9), Constraint::iPadSM(9)};
    static inline const std::vector<Constraint> height = {Constraint::iPhoneX(3), Constraint::iPadSM(3)};

    explicit ZuvoTimelineSlider(float duration);

    void setup();

    bool continueTracking(const ui::Touch& touch) override;
    void endTracking(const ui::Touch* touch) override;
    void cancelTracking() override;
    /// The whole area of the superview takes touches, not only the thin track.
    bool pointInside(ui::Point point) const override;

    float duration;
    std::weak_ptr<ZuvoTimelineSliderDelegate> delegate;

private:
    void sliderStartDrag();
    void sliderDidTouch(ui::GestureRecognizer& recognizer);
    void tell(const ZuvoSliderState& state);
};

/// Whether `point` of a thin slider lies in the rectangle (0, 0, width, height) of its
/// superview's bounds (its own bounds without a superview).
bool sliderAreaContains(const ui::View& slider, ui::Point point);

}  // namespace zuvo
