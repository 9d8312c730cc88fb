#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Platform/UI/Controls/ActivityIndicatorView.h"

#include <vector>

namespace zuvo {

/// The large white spinner, scaled per device class (0 on an unrecognised device) and kept
/// centred in its superview.
class ZuvoLoaderView : public ui::ActivityIndicatorView {
public:
    static std::vector<Constraint> indicatorScaleFactor() {
        return {Constraint::iPhoneX(1), Constraint::iPadSM(2), Constraint::iPadL(2.5)};
    }

    ZuvoLoaderView();

    /// Centres the spinner in its superview, once per superview: the centring constraints
    /// belong to the superview, so they are made again only when the superview changes.
    void layoutSubviews() override;

private:
    std::vector<ui::LayoutConstraintPtr> centring_;
    const ui::View* centredIn_ = nullptr;
};

}  // namespace zuvo
