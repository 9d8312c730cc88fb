#pragma once

#include "Core/ZuvoFoundation/Combine/Value.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Core/ZuvoFoundation/Error.h"

#include <memory>

namespace zuvo::media {

/// The application's audio session. On this platform there is no system arbitration of audio
/// between applications, so activation and category always succeed here; `outputVolume` is the
/// device output level as the kit knows it: set through the system volume control
/// (`VolumeSlider`) or by the host when its mixer level changes. Main queue only.
class AudioSession {
public:
    enum class Category { ambient, soloAmbient, playback };
    enum class SetActiveOptions { none, notifyOthersOnDeactivation };

    /// `sharedInstance` of the installed media backend.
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

    AudioSession() = default;

protected:
    /// Backends that can refuse (the simulated one) override these; null means success.
    virtual ErrorPtr applyActive(bool active, SetActiveOptions options) { return nullptr; }
    virtual ErrorPtr applyCategory(Category category) { return nullptr; }

private:
    bool active_ = false;
    Category category_ = Category::soloAmbient;
    ValueSubject<float> _outputVolume{1.0f};
};

}  // namespace zuvo::media
