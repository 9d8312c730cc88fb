/*
 * Builds the square, tagged buttons for settings, pip and fullscreen. Each concrete constructor
 * hands its tag, image name and width table to the shared base constructor, which fixes the side
 * and draws the image. The tags come from static methods, so code that holds no button can still
 * ask a class for its tag.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/CustomizableArea/ViewSettingButtons.h"

#include "Core/ZuvoFoundation/Extensions/UUID.h"
#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/Extensions/KitImage.h"

#include <functional>

namespace zuvo {
namespace {

int randomId() { return int(std::hash<std::string>{}(makeUUIDString())); }

const char* fullscreenImage(bool isOn) { return isOn ? "exit-fullscreen" : "fullscreen"; }

}  // namespace

ViewSettingButton::ViewSettingButton(int id, const char* imageName, const std::vector<Constraint>& imageWidth)
    : Button(ui::Rect{}) {
    setTag(id);
    setTranslatesAutoresizingMaskIntoConstraints(false);
    showImage(imageName, imageWidth);
    ui::Length side = forCurrentDevice(buttonSize);
    ui::LayoutConstraint::activate(
        {widthAnchor().constraintEqualToConstant(side), heightAnchor().constraintEqualToConstant(side)});
}

void ViewSettingButton::showImage(const char* imageName, const std::vector<Constraint>& imageWidth) {
    zuvo::setImage(*this, imageName, forCurrentDevice(imageWidth));
}

// The static is filled on the first call and kept for the process, so every SettingsButton carries
// the same tag.
int SettingsButton::id() {
    static const int value = randomId();
    return value;
}
SettingsButton::SettingsButton() : ViewSettingButton(id(), "settings", imageWidth) {}

int PipButton::id() {
    static const int value = randomId();
    return value;
}
PipButton::PipButton() : ViewSettingButton(id(), "pip", imageWidth) {}

int FullscreenButton::id() {
    static const int value = randomId();
    return value;
}
// The image is chosen from the parameter, because the base is built before the member of the same
// name gets its value.
FullscreenButton::FullscreenButton(bool isFullscreenOn)
    : ViewSettingButton(id(), fullscreenImage(isFullscreenOn), imageWidth), isFullscreenOn(isFullscreenOn) {}

void FullscreenButton::changeFullscreen(bool isOn) {
    isFullscreenOn = isOn;
    showImage(fullscreenImage(isOn), imageWidth);
}

}  // namespace zuvo
