#pragma once

namespace zuvo {

/// Which buttons of the skin's bottom-right row the host asked for.
struct CustomizableAreaSettings {
    bool isFullscreenSwitcherEnabled = false;
    bool isPipSwitcherEnabled = false;
    bool isSettingsSwitcherEnabled = false;

    friend bool operator==(const CustomizableAreaSettings&, const CustomizableAreaSettings&) = default;
};

}  // namespace zuvo
