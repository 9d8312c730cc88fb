#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Platform/UI/Controls/Slider.h"

#include <vector>

namespace zuvo {

/// The buffered-range track under the timeline: no thumb, no touches; its value is the
/// buffered position in seconds.
class ZuvoBufferSlider : public ui::Slider {
public:
    static inline const ui::Color semiWhite = ui::Color::white(1, 0.5);
    static inline const ui::Color quartelWhite = ui::Color::white(1, 0.25);
    static inline const std::vector<Constraint> height = {Constraint::iPhoneX(3), Constraint::iPadSM(3)};

    explicit ZuvoBufferSlider(float duration = 0) {}

    void setupBufferSlider(float minValue, float maxValue);
    bool pointInside(ui::Point point) const override;
};

}  // namespace zuvo
