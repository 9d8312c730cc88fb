/*
 * Holds the session's activation, category and output volume, and turns interruption reports into
 * notifications. Activation and category change only once the overridable apply step returns no
 * error, so a refusal leaves the old value standing.
 */
#include "Platform/Media/AudioSession.h"

#include "Core/Notifications/NotificationCenter.h"
#include "Core/Notifications/NotificationNames.h"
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
    // NaN is dropped first because `std::clamp` would let it through; other values are limited, so
    // 1.4 is sent as 1.0.
    if (std::isnan(volume)) return;
    _outputVolume.send(std::clamp(volume, 0.0f, 1.0f));
}

void AudioSession::setNotificationCenter(std::shared_ptr<NotificationCenter> center) { center_ = std::move(center); }

std::shared_ptr<NotificationCenter> AudioSession::notificationCenter() const {
    return center_ ? center_ : NotificationCenter::defaultCenter();
}

void AudioSession::reportInterruptionBegan() {
    namespace I = AudioSessionInterruption;
    // `shared_from_this()` needs the session to be owned by a shared pointer.
    notificationCenter()->post(I::notification, shared_from_this(), {{std::string(I::typeKey), I::typeBegan}});
}

void AudioSession::reportInterruptionEnded(bool shouldResume) {
    namespace I = AudioSessionInterruption;
    // The options entry is present either way, holding 0 when playback should not resume.
    UserInfo info{{std::string(I::typeKey), I::typeEnded},
                  {std::string(I::optionsKey), shouldResume ? I::optionShouldResume : std::uint64_t{0}}};
    notificationCenter()->post(I::notification, shared_from_this(), std::move(info));
}

}  // namespace zuvo::media
