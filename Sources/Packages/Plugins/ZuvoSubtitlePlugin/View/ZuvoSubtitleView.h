#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Platform/UI/Controls/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/View.h"

#include <string>
#include <vector>

namespace zuvo {

/// The subtitle label, centred near the bottom of the video and lifted above the skin's
/// controls by the bottom margin. Its operations run on the main queue, later, and do
/// nothing once the view is gone.
class ZuvoSubtitleView : public ui::View {
public:
    static ui::Color semiBlack() { return ui::Color::white(0, 0.5); }
    static constexpr const char* fontFamily = "Roboto";
    static std::vector<Constraint> labelWidth() { return {Constraint::iPhoneX(290), Constraint::iPadSM(530), Constraint::iPadL(703)}; }
    /// The label's distance from the bottom when the margin is negative (no controls below).
    static std::vector<Constraint> labelBottomFromAnotherView() {
        return {Constraint::iPhoneX(5), Constraint::iPadSM(8), Constraint::iPadL(16)};
    }
    static std::vector<Constraint> labelBottom() { return {Constraint::iPhoneX(16), Constraint::iPadSM(16), Constraint::iPadL(24)}; }
    static std::vector<Constraint> fontSize() { return {Constraint::iPhoneX(12), Constraint::iPadSM(24), Constraint::iPadL(32)}; }

    /// Makes the label, or moves it for a new bottom margin with a 0.2-second fade-in.
    void setup(ui::Length bottom);
    /// Drops the label.
    void remove();
    /// The label's text (the empty title empties it).
    void updateTitle(const std::string& title);

    std::shared_ptr<ui::Label> label;
    ui::LayoutConstraintPtr bottomConstraint;

private:
    template <class Work>
    void onMain(Work work);
    void createLabel(ui::Length bottom);
    ui::LayoutConstraintPtr createBottomConstraint(ui::Label& label, ui::Length bottom);
};

}  // namespace zuvo
