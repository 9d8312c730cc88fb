#pragma once

#include "Packages/ZuvoUI/Common/DeviceType.h"
#include "Packages/ZuvoUI/Common/Model.h"

#include <mutex>
#include <optional>

namespace zuvo {

/// The device the kit runs on: its model, recognised from the kernel's hardware identifier
/// (the machine field of `uname`) and, on a simulator, from "SIMULATOR_MODEL_IDENTIFIER".
/// The model is recognised once and kept, since it cannot change while the process runs.
class Device {
public:
    static Device& current();

    Model model() const;
    DeviceType type() const { return model().type(); }
    /// True for the phone classes (`iphone` and `iphoneSE`).
    bool isIphoneFamily() const;

    /// Forgets the kept model, so the next read recognises it again (after a change of the
    /// simulator variable, in tests and hosts that choose the simulated device).
    void refresh();

private:
    Device() = default;
    mutable std::mutex mutex_;
    mutable std::optional<Model> model_;
};

}  // namespace zuvo
