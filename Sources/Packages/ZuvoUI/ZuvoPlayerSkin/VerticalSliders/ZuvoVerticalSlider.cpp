/*
 * Dresses a platform slider as a thumbless upright bar for levels from 0 to 1 and fixes its size
 * with constraints.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/VerticalSliders/ZuvoVerticalSlider.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"

#include <numbers>

namespace zuvo {

ZuvoVerticalSlider::ZuvoVerticalSlider(ZuvoVerticalSliderType type) : type(type) {
    ui::Length w = forCurrentDevice(width);
    // `w` runs along the track, so the quarter turn makes it the height on screen; at 100 the
    // shift is -50.
    setTransform(ui::Transform::identity().rotated(-std::numbers::pi / 2).translated(-w / 2, 0));
    setTranslatesAutoresizingMaskIntoConstraints(false);
    setMinimumValue(0);
    setMaximumValue(1);
    setMinimumTrackTintColor(white);
    setMaximumTrackTintColor(quartelWhite);
    setThumbImage(ui::Image::empty());
    ui::LayoutConstraint::activate({heightAnchor().constraintEqualToConstant(forCurrentDevice(height)),
                                    widthAnchor().constraintEqualToConstant(w)});
}

}  // namespace zuvo
