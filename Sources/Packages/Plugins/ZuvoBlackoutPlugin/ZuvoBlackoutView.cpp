/*
 * Builds the shade from two gradient subviews that meet at the vertical centre and are held in
 * place by constraints. In a view 400 high, the upper one covers 0 to 200 and the lower one 200 to
 * 400.
 */
#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoBlackoutView.h"

#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoLinearGradientView.h"
#include "Platform/UI/Layout/LayoutAnchor.h"

namespace zuvo {

ZuvoBlackoutView::ZuvoBlackoutView() {
    // Without explicit points the gradient runs from top to bottom, so the first colour lies at
    // the outer edge here.
    auto top = std::make_shared<ZuvoLinearGradientView>(0, 1, std::nullopt, std::nullopt, transparentBlack(), transparent());
    top->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(top);
    ui::LayoutConstraint::activate({
        top->topAnchor().constraintEqualTo(topAnchor()),
        top->bottomAnchor().constraintEqualTo(centerYAnchor()),
        top->leftAnchor().constraintEqualTo(leftAnchor()),
        top->rightAnchor().constraintEqualTo(rightAnchor()),
    });
    // The colours are swapped, which puts the dark end at the bottom edge and the clear end at the
    // centre.
    auto bottom = std::make_shared<ZuvoLinearGradientView>(0, 1, std::nullopt, std::nullopt, transparent(), transparentBlack());
    bottom->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(bottom);
    ui::LayoutConstraint::activate({
        bottom->topAnchor().constraintEqualTo(centerYAnchor()),
        bottom->bottomAnchor().constraintEqualTo(bottomAnchor()),
        bottom->leftAnchor().constraintEqualTo(leftAnchor()),
        bottom->rightAnchor().constraintEqualTo(rightAnchor()),
    });
}

}  // namespace zuvo
