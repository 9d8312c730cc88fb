#include "Packages/ZuvoPlayerFactory/Observers/AudioSessionInterruptionObserver.h"

#include "Core/Notifications/NotificationNames.h"

namespace zuvo {

AudioSessionInterruptionObserver::AudioSessionInterruptionObserver(const std::shared_ptr<NotificationCenter>& center) {
    // The subscription ends with this object and delivers on the main queue, where the object
    // is also destroyed, so `this` is alive whenever the block runs.
    center->publisher(AudioSessionInterruption::notification)
        .sink([this](const Notification& notification) { handle(notification); })
        .store(cancellables);
}

void AudioSessionInterruptionObserver::handle(const Notification& notification) {
    auto type = notification.unsignedValue(AudioSessionInterruption::typeKey);
    if (type == AudioSessionInterruption::typeBegan) {
        if (interruptionBeganAction) interruptionBeganAction();
    } else if (type == AudioSessionInterruption::typeEnded) {
        auto options = notification.unsignedValue(AudioSessionInterruption::optionsKey);
        bool shouldResume = !options || (*options & AudioSessionInterruption::optionShouldResume) != 0;
        if (interruptionEndedAction) interruptionEndedAction(shouldResume);
    }
}

}  // namespace zuvo
