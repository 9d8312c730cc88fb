#pragma once

#include "Core/Notifications/NotificationCenter.h"
#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"

#include <functional>
#include <memory>

namespace zuvo {

/// Turns the audio session's interruption notifications into two actions: began, and ended
/// with whether playback should resume (true when the options are missing or carry the
/// should-resume bit). A missing, non-integer or unknown type is ignored.
class AudioSessionInterruptionObserver {
public:
    explicit AudioSessionInterruptionObserver(
        const std::shared_ptr<NotificationCenter>& center = NotificationCenter::defaultCenter());

    std::function<void()> interruptionBeganAction;
    std::function<void(bool shouldResume)> interruptionEndedAction;

private:
    void handle(const Notification& notification);

    CancellableSet cancellables;
};

}  // namespace zuvo
