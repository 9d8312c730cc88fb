/*
 * Keeps one subtitle label on screen by posting each public operation to the main queue, where it
 * acts on `label` and `bottomConstraint`. A null `label` means there is nothing to show: `setup`
 * then creates one, while `updateTitle` and `remove` do nothing. A title sent before the first
 * `setup` is therefore dropped, not kept for later.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/View/ZuvoSubtitleView.h"

#include "Core/Dispatch/MainQueue.h"
#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/Extensions/CreateAttributedString.h"
#include "Platform/UI/Layout/LayoutAnchor.h"

namespace zuvo {

template <class Work>
void ZuvoSubtitleView::onMain(Work work) {
    dispatch::mainQueue().async([weak = weak_from_this(), work = std::move(work)]() mutable {
        // The lock keeps the view alive while the work runs. The view must be owned by a
        // `shared_ptr`, or the weak pointer is empty and the work is skipped.
        if (auto self = weak.lock()) work(static_cast<ZuvoSubtitleView&>(*self));
    });
}

void ZuvoSubtitleView::setup(ui::Length bottom) {
    onMain([bottom](ZuvoSubtitleView& view) {
        if (!view.label) return view.createLabel(bottom);
        // The old constraint goes first, since two active ones would pin the same bottom edge to
        // different places.
        if (view.bottomConstraint) view.bottomConstraint->setActive(false);
        view.bottomConstraint = view.createBottomConstraint(*view.label, bottom);
        view.bottomConstraint->setActive(true);
        view.label->setAlpha(0);
        ui::View::animate(0.2, 0, ui::AnimationCurve::easeIn, [label = view.label] { label->setAlpha(1); });
    });
}

void ZuvoSubtitleView::remove() {
    onMain([](ZuvoSubtitleView& view) {
        if (!view.label) return;
        view.label->removeFromSuperview();
        view.label.reset();
    });
}

void ZuvoSubtitleView::updateTitle(const std::string& title) {
    onMain([title](ZuvoSubtitleView& view) {
        if (!view.label) return;
        view.label->setAttributedText(createAttributedString(title, fontFamily, forCurrentDevice(fontSize()),
                                                             ui::TextAlignment::center, ui::Color::white(1)));
    });
}

void ZuvoSubtitleView::createLabel(ui::Length bottom) {
    auto made = std::make_shared<ui::Label>();
    made->setNumberOfLines(0);
    made->setBackgroundColor(semiBlack());
    // Otherwise constraints derived from the label's frame would conflict with the ones activated
    // below.
    made->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The label must be in the view's hierarchy before constraints between the two are activated.
    addSubview(made);
    label = made;
    bottomConstraint = createBottomConstraint(*made, bottom);
    ui::LayoutConstraint::activate({bottomConstraint, made->centerXAnchor().constraintEqualTo(centerXAnchor()),
                                    made->widthAnchor().constraintEqualToConstant(forCurrentDevice(labelWidth()))});
}

ui::LayoutConstraintPtr ZuvoSubtitleView::createBottomConstraint(ui::Label& label, ui::Length bottom) {
    const ui::Length offset = forCurrentDevice(bottom < 0 ? labelBottomFromAnotherView() : labelBottom());
    // The constant is negative to lift the label: an offset of 16 and a margin of 40 give -56. A
    // margin of 0 still takes `labelBottom`.
    return label.bottomAnchor().constraintEqualTo(bottomAnchor(), -offset - bottom);
}

}  // namespace zuvo
