/*
 * Declares the seek button, its size tables, colours and text key. The icon and label are subviews
 * made once in the constructor; afterwards `changeState` swaps only their content, and `shown_`
 * remembers the last drawn look to spare repeated image and text work.
 */
#pragma once

#include "Core/ZuvoLocalization/ZuvoLocalization.h"
#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Platform/UI/Controls/Button.h"
#include "Platform/UI/Controls/ImageView.h"
#include "Platform/UI/Controls/Label.h"

#include <optional>
#include <string>
#include <vector>

namespace zuvo {

enum class ZuvoSeekButtonType { back, forward };

/// A seek button: an arrow icon over the localized "Player.SeekButton.title", dimmed while
/// disabled.
class ZuvoSeekButton : public ui::Button {
public:
    static inline const std::vector<Constraint> buttonWidth = {Constraint::iPhoneX(48), Constraint::iPadSM(160),
                                                               Constraint::iPadL(180)};
    static inline const std::vector<Constraint> buttonHeight = buttonWidth;
    static inline const std::vector<Constraint> imageWidth = {Constraint::iPhoneX(19.81), Constraint::iPadSM(52.82),
                                                              Constraint::iPadL(66.02)};
    static inline const std::vector<Constraint> imageHeight = {Constraint::iPhoneX(11.72), Constraint::iPadSM(31.26),
                                                               Constraint::iPadL(39.08)};
    static inline const std::vector<Constraint> fontSize = {Constraint::iPhoneX(10), Constraint::iPadSM(14),
                                                            Constraint::iPadL(16)};
    // Gap between the icon's bottom and the label's top. With the iPhoneX values the icon is
    // centred in 48, so its bottom is at 24 + 5.86 = 29.86, and the gap of 6.14 puts the label at
    // 36.
    static inline const std::vector<Constraint> titleLabelTop = {Constraint::iPhoneX(6.14), Constraint::iPadSM(16.37),
                                                                 Constraint::iPadL(19.46)};
    static inline const ui::Color defaultWhite = ui::Color::white(1, 0.7);
    static inline const ui::Color disableWhite = ui::Color::white(1, 0.4);
    static constexpr const char* fontFamily = "Roboto";
    static constexpr const char* titleKey = "Player.SeekButton.title";

    ZuvoSeekButton(ZuvoSeekButtonType type, const std::optional<std::string>& language);

    void changeState(bool enabled);
    /// The icon's image name for the type and the enabled flag.
    static std::string iconName(ZuvoSeekButtonType type, bool enabled);

    ZuvoSeekButtonType type;
    std::shared_ptr<ui::ImageView> currentIcon;
    std::shared_ptr<ui::Label> currentLabel;
    // Bound to the language given at construction, so a button keeps its language for life unless
    // this member is replaced and the text redrawn.
    ZuvoLocalization loc;

private:
    void showState(bool enabled);
    // The flag last drawn, empty before the first draw. Code that changes the icon or label
    // directly must reset it, or `showState` may skip the redraw.
    std::optional<bool> shown_;
};

}  // namespace zuvo
