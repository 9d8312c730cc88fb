/*
 * Builds a seek button from an icon and a label and switches its look between enabled and
 * disabled. The constructor and `changeState` both go through `showState`, which picks the icon
 * file and text colour, and then pass the same flag to the control itself.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/PlaybackControls/ZuvoSeekButton.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/Extensions/CreateAttributedString.h"
#include "Packages/ZuvoUI/Extensions/KitImage.h"

namespace zuvo {

ZuvoSeekButton::ZuvoSeekButton(ZuvoSeekButtonType type, const std::optional<std::string>& language)
    : Button(ui::Rect{}), type(type), currentIcon(ui::ImageView::create()), currentLabel(ui::Label::create()),
      loc(ZuvoLocalization::BundleLevel::package, language) {
    // A forward button starts enabled and a back button disabled; `changeState` moves either of
    // them later.
    bool enabled = type == ZuvoSeekButtonType::forward;
    currentIcon->setTranslatesAutoresizingMaskIntoConstraints(false);
    currentLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(currentIcon);
    addSubview(currentLabel);
    // This first call always draws, because `shown_` is still empty and an empty optional equals
    // neither true nor false.
    showState(enabled);
    ui::LayoutConstraint::activate({
        widthAnchor().constraintEqualToConstant(forCurrentDevice(buttonWidth)),
        heightAnchor().constraintEqualToConstant(forCurrentDevice(buttonHeight)),
        currentIcon->widthAnchor().constraintEqualToConstant(forCurrentDevice(imageWidth)),
        currentIcon->heightAnchor().constraintEqualToConstant(forCurrentDevice(imageHeight)),
        currentIcon->centerXAnchor().constraintEqualTo(centerXAnchor()),
        currentIcon->centerYAnchor().constraintEqualTo(centerYAnchor()),
        currentLabel->topAnchor().constraintEqualTo(currentIcon->bottomAnchor(), forCurrentDevice(titleLabelTop)),
        currentLabel->centerXAnchor().constraintEqualTo(centerXAnchor()),
    });
    setEnabled(enabled);
}

// Disabled icons are separate images with a suffix: back and disabled gives "seek-back-disable",
// forward and enabled gives "seek-forward".
std::string ZuvoSeekButton::iconName(ZuvoSeekButtonType type, bool enabled) {
    std::string name = type == ZuvoSeekButtonType::forward ? "seek-forward" : "seek-back";
    return enabled ? name : name + "-disable";
}

void ZuvoSeekButton::showState(bool enabled) {
    if (shown_ == enabled) return;  // the same icon and text again: nothing to redraw
    shown_ = enabled;
    currentIcon->setImage(kitImage(iconName(type, enabled), forCurrentDevice(imageWidth)));
    currentLabel->setAttributedText(createAttributedString(loc[titleKey], fontFamily, forCurrentDevice(fontSize),
                                                           ui::TextAlignment::center,
                                                           enabled ? defaultWhite : disableWhite));
}

// The control's flag is set even when `showState` returns early, so it is brought back in line if
// something else changed it.
void ZuvoSeekButton::changeState(bool enabled) {
    showState(enabled);
    setEnabled(enabled);
}

}  // namespace zuvo
