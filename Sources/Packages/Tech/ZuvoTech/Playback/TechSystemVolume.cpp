/*
 * Moves the device volume through the slider of one system volume view, with the work queued on
 * the main queue so callers return before the change is made.
 */
#include "Packages/Tech/ZuvoTech/Playback/TechSystemVolume.h"

#include "Core/Dispatch/MainQueue.h"

namespace zuvo {

std::shared_ptr<TechSystemVolume> TechSystemVolume::create() { return std::make_shared<TechSystemVolume>(); }

std::shared_ptr<media::VolumeSlider> TechSystemVolume::volumeSlider() {
    if (!sliderMade_) {
        // Set before the lookup, so a view without a slider is tried once and later calls return
        // null.
        sliderMade_ = true;
        slider_ = media::VolumeView::create()->slider();
        if (slider_) slider_->setContinuous(false);
    }
    return slider_;
}

void TechSystemVolume::changeSystemVolume(float volume, std::function<void()> completion) {
    std::weak_ptr<TechSystemVolume> weak = weak_from_this();
    dispatch::mainQueue().async([weak, volume, completion = std::move(completion)] {
        if (auto self = weak.lock()) {
            if (auto slider = self->volumeSlider()) slider->setValue(volume);
        }
        if (completion) completion();
    });
}

}  // namespace zuvo
