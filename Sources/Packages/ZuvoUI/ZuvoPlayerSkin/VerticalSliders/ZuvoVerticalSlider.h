/*
 * Declares an upright level bar, with its colours and its sizes per device class.
 */
#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/VerticalSliders/ZuvoVerticalSliderType.h"
#include "Platform/UI/Controls/Slider.h"

#include <vector>

namespace zuvo {

/// A 0...1 slider turned a quarter anticlockwise, so its minimum lies at the bottom.
class ZuvoVerticalSlider : public ui::Slider {
public:
    static inline const ui::Color white = ui::Color::white(1);
    static inline const ui::Color quartelWhite = ui::Color::white(1, 0.25);
    // Length along the track, measured before the turn, so on screen it is the bar's height and
    // `height` is its thickness.
    static inline const std::vector<Constraint> width = {Constraint::iPhoneX(100), Constraint::iPadSM(128),
                                                         Constraint::iPadL(140)};
    static inline const std::vector<Constraint> height = {Constraint::iPhoneX(4), Constraint::iPadSM(4)};

    explicit ZuvoVerticalSlider(ZuvoVerticalSliderType type);

    // The constructor only stores it; both types get the same look.
    ZuvoVerticalSliderType type;
};

}  // namespace zuvo
