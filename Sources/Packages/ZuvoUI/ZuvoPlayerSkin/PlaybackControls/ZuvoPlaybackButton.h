/*
 * Declares the centre button, its action types and its size tables. The skin state goes in through
 * `changeButton`, which stores the matching `type`, and the controls view reads that `type` at
 * each press to decide what to tell its delegate.
 */
#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoPlayerSkinState.h"
#include "Platform/UI/Controls/Button.h"

#include <optional>
#include <vector>

namespace zuvo {

enum class ZuvoPlaybackButtonType { play, pause, restart };

/// The centre button: play, pause or restart by the skin state; without a type (while
/// loading, seeking or idle) it shows nothing and does nothing.
class ZuvoPlaybackButton : public ui::Button {
public:
    static inline const std::vector<Constraint> buttonWidth = {Constraint::iPhoneX(48), Constraint::iPadSM(160),
                                                               Constraint::iPadL(180)};
    // Copied from `buttonWidth` to keep the button square, so it has to stay declared below it.
    static inline const std::vector<Constraint> buttonHeight = buttonWidth;
    static inline const std::vector<Constraint> playImageWidth = {Constraint::iPhoneX(24.63), Constraint::iPadSM(51.31),
                                                                  Constraint::iPadL(67.73)};
    static inline const std::vector<Constraint> pauseImageWidth = {Constraint::iPhoneX(15), Constraint::iPadSM(31.26),
                                                                   Constraint::iPadL(39.08)};
    static inline const std::vector<Constraint> restartImageWidth = {Constraint::iPhoneX(25), Constraint::iPadSM(51),
                                                                     Constraint::iPadL(67)};

    ZuvoPlaybackButton() : Button(ui::Rect{}) {}

    void changeButton(ZuvoPlayerSkinState by);

    // Empty until `changeButton` gets ready, paused, playing or completed, and emptied again by
    // idle, loading or seeking.
    std::optional<ZuvoPlaybackButtonType> type;
};

}  // namespace zuvo
