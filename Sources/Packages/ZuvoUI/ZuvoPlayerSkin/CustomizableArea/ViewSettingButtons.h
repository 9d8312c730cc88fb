#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Platform/UI/Controls/Button.h"

#include <vector>

namespace zuvo {

/// A square button of the bottom-right row showing one of the kit's images. Each kind has a
/// process-wide `id`, drawn once at random, that it carries as its tag.
class ViewSettingButton : public ui::Button {
public:
    static inline const std::vector<Constraint> buttonSize = {Constraint::iPhoneX(40), Constraint::iPadSM(52),
                                                              Constraint::iPadL(74)};

protected:
    ViewSettingButton(int id, const char* imageName, const std::vector<Constraint>& imageWidth);
    void showImage(const char* imageName, const std::vector<Constraint>& imageWidth);
};

class SettingsButton : public ViewSettingButton {
public:
    static inline const std::vector<Constraint> imageWidth = {Constraint::iPhoneX(17.3), Constraint::iPadSM(28.83),
                                                              Constraint::iPadL(38.92)};
    static int id();
    SettingsButton();
};

class PipButton : public ViewSettingButton {
public:
    static inline const std::vector<Constraint> imageWidth = {Constraint::iPhoneX(19.3), Constraint::iPadSM(32.17),
                                                              Constraint::iPadL(43.42)};
    static int id();
    PipButton();
};

class FullscreenButton : public ViewSettingButton {
public:
    static inline const std::vector<Constraint> imageWidth = {Constraint::iPhoneX(17.5), Constraint::iPadSM(29.17),
                                                              Constraint::iPadL(39.38)};
    static int id();
    explicit FullscreenButton(bool isFullscreenOn);

    /// Shows "exit-fullscreen" when on, "fullscreen" when off.
    void changeFullscreen(bool isOn);

    bool isFullscreenOn;
};

}  // namespace zuvo
