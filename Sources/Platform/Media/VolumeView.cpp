/*
 * Ties the slider's value to the audio session's output level.
 */
#include "Platform/Media/VolumeView.h"

#include "Platform/Media/AudioSession.h"

#include <algorithm>
#include <cmath>

namespace zuvo::media {

std::shared_ptr<VolumeView> VolumeView::create() {
    auto view = std::make_shared<VolumeView>();
    // Starts at the current level; setValue also writes it back to the session.
    view->slider()->setValue(AudioSession::shared()->outputVolume().value());
    return view;
}

void VolumeSlider::setValue(float value) {
    // clamp would let NaN through.
    if (std::isnan(value)) return;
    value_ = std::clamp(value, 0.0f, 1.0f);
    AudioSession::shared()->setOutputVolume(value_);
}

}  // namespace zuvo::media
