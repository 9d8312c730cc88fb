/*
 * Prepares the passive buffer track: an empty thumb image, two translucent tints and no user
 * interaction.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoBufferSlider.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoTimelineSlider.h"

namespace zuvo {

void ZuvoBufferSlider::setupBufferSlider(float minValue, float maxValue) {
    setThumbImage(ui::Image::empty());
    setMinimumValue(minValue);
    setMaximumValue(maxValue);
    setMinimumTrackTintColor(semiWhite);
    setMaximumTrackTintColor(quartelWhite);
    // Keeps touches for the timeline slider that ZuvoTimelineSliderView places over this one.
    setUserInteractionEnabled(false);
    setTranslatesAutoresizingMaskIntoConstraints(false);
    heightAnchor().constraintEqualToConstant(forCurrentDevice(height))->setActive(true);
}

bool ZuvoBufferSlider::pointInside(ui::Point point) const { return sliderAreaContains(*this, point); }

}  // namespace zuvo
