#pragma once

#include "Platform/Media/VolumeView.h"

#include <functional>
#include <memory>

namespace zuvo {

/// An engine's hold on the system volume control: the slider of a system volume view, made on
/// first use and kept. Setting it sets the device output level, which comes back through the
/// audio session's `outputVolume`. Main queue only; owned by one engine.
class TechSystemVolume : public std::enable_shared_from_this<TechSystemVolume> {
public:
    static std::shared_ptr<TechSystemVolume> create();

    /// `volumeSlider`: the first slider of a new system volume view, with continuous updates off;
    /// null when the view has none.
    std::shared_ptr<media::VolumeSlider> volumeSlider();

    /// `changeSystemVolume(_:completion:)`: on the main queue, while this control still exists,
    /// sets the slider to `volume`; then runs `completion` in every case.
    void changeSystemVolume(float volume, std::function<void()> completion);

    TechSystemVolume() = default;

private:
    std::shared_ptr<media::VolumeSlider> slider_;
    bool sliderMade_ = false;
};

}  // namespace zuvo
