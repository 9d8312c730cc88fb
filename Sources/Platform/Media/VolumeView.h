#pragma once

#include <memory>

namespace zuvo::media {

/// The system volume control's slider: setting its value sets the device output level, which
/// comes back through `AudioSession::outputVolume`.
class VolumeSlider {
public:
    float value() const { return value_; }
    void setValue(float value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

private:
    float value_ = 1.0f;
    bool continuous_ = true;
};

/// The system volume view; its one sub-view is the slider.
class VolumeView {
public:
    static std::shared_ptr<VolumeView> create();

    /// The first sub-view that is a slider.
    const std::shared_ptr<VolumeSlider>& slider() const { return slider_; }

private:
    std::shared_ptr<VolumeSlider> slider_ = std::make_shared<VolumeSlider>();
};

}  // namespace zuvo::media
