#pragma once

#include "Core/ZuvoFoundation/Combine/Value.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Core/ZuvoFoundation/Error.h"

#include <memory>

namespace zuvo {
class NotificationCenter;
}

namespace zuvo::media {

/// The application's audio session. On this platform there is no system arbitration of audio
/// between applications, so activation and category always succeed here; `outputVolume` is the
/// device output level as the kit knows it: set through the system volume control
/// (`VolumeSlider`) or by the host when its mixer level changes. Main queue only, except where
/// said.
///
/// Interruptions: when the sound server takes the output away from the kit (it corks a player's
/// stream) or gives it back, the session posts `AudioSessionInterruption::notification` on the
/// default notification center, with the session as object: "type" began, then ended with
/// "options" holding the should-resume flag when playback may go on.
class AudioSession : public std::enable_shared_from_this<AudioSession> {
public:
    enum class Category { ambient, soloAmbient, playback };
    enum class SetActiveOptions { none, notifyOthersOnDeactivation };

    /// The one session of the installed media backend (every player shares it).
    static std::shared_ptr<AudioSession> shared();

    virtual ~AudioSession() = default;

    /// Null on success.
    ErrorPtr setActive(bool active, SetActiveOptions options = SetActiveOptions::none);
    ErrorPtr setCategory(Category category);
    bool isActive() const { return active_; }
    Category category() const { return category_; }

    /// 0.0 to 1.0; delivers the current value on subscription, then each change.
    Value<float> outputVolume() const { return _outputVolume.wrappedValue(); }

    /// Platform side: the device output level changed.
    void setOutputVolume(float volume);

    /// Platform side, any thread: the output was taken away (began) or given back (ended;
    /// `shouldResume` when the server suggests playing on). Posts the interruption notification.
    void reportInterruptionBegan();
    void reportInterruptionEnded(bool shouldResume);
    /// Where interruptions are posted: the default center unless set (before any report).
    void setNotificationCenter(std::shared_ptr<NotificationCenter> center);

    AudioSession() = default;

protected:
    /// Backends that can refuse (the simulated one) override these; null means success.
    virtual ErrorPtr applyActive(bool active, SetActiveOptions options) { return nullptr; }
    virtual ErrorPtr applyCategory(Category category) { return nullptr; }

private:
    std::shared_ptr<NotificationCenter> notificationCenter() const;

    bool active_ = false;
    Category category_ = Category::soloAmbient;
    ValueSubject<float> _outputVolume{1.0f};
    std::shared_ptr<NotificationCenter> center_;
};

}  // namespace zuvo::media
