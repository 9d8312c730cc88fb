/*
 * Declares the live badge, an image view that is complete once constructed and needs no setup
 * call.
 */
#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Platform/UI/Controls/ImageView.h"

#include <vector>

namespace zuvo {

/// The badge shown instead of a timeline for live content.
class LiveIcon : public ui::ImageView {
public:
    static constexpr const char* imageName = "live";
    // Width and height are picked separately for the device, so a new device entry belongs in both
    // tables.
    static inline const std::vector<Constraint> width = {Constraint::iPhoneX(40), Constraint::iPadSM(54),
                                                         Constraint::iPadL(74)};
    static inline const std::vector<Constraint> height = {Constraint::iPhoneX(24), Constraint::iPadSM(32),
                                                          Constraint::iPadL(44)};

    LiveIcon();
};

}  // namespace zuvo
