/*
 * Shows a message by building a new label for each text and swapping it for the previous one.
 */
#include "Packages/ZuvoUI/InfoView/ErrorView.h"

#include "Packages/ZuvoUI/Extensions/CreateAttributedString.h"
#include "Platform/UI/Layout/LayoutAnchor.h"

namespace zuvo {

ErrorView::ErrorView(const std::optional<std::string>& title) {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    setBackgroundColor(ui::Color::black());
    if (title) updateView(*title);
}

void ErrorView::updateView(const std::string& text) {
    // Without this the old message would stay on screen beneath the new one.
    if (label) label->removeFromSuperview();
    auto next = std::make_shared<ui::Label>();
    next->setAttributedText(
        createAttributedString(text, fontFamily, fontSize, ui::TextAlignment::center, ui::Color::white(1)));
    next->setNumberOfLines(0);
    next->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The label must be in the hierarchy before its constraints to this view are activated.
    addSubview(next);
    auto& safeArea = safeAreaLayoutGuide();
    // The trailing inset is negative to move inwards: a safe area 320 wide leaves the label 220.
    ui::LayoutConstraint::activate({
        next->leadingAnchor().constraintEqualTo(safeArea.leadingAnchor(), padding),
        next->trailingAnchor().constraintEqualTo(safeArea.trailingAnchor(), -padding),
        next->centerYAnchor().constraintEqualTo(centerYAnchor()),
    });
    label = std::move(next);
}

}  // namespace zuvo
