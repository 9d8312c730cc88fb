#include "Platform/Media/AudioSession.h"

#include "Platform/Media/MediaBackend.h"

#include <algorithm>
#include <cmath>

namespace zuvo::media {

std::shared_ptr<AudioSession> AudioSession::shared() { return MediaBackend::current()->audioSession(); }

ErrorPtr AudioSession::setActive(bool active, SetActiveOptions options) {
    if (auto error = applyActive(active, options)) return error;
    active_ = active;
    return nullptr;
}

ErrorPtr AudioSession::setCategory(Category category) {
    if (auto error = applyCategory(category)) return error;
    category_ = category;
    return nullptr;
}

void AudioSession::setOutputVolume(float volume) {
    if (std::isnan(volume)) return;
    _outputVolume.send(std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace zuvo::media
