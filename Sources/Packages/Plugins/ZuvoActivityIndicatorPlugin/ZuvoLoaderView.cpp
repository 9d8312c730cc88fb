/*
 * Styles the spinner once in the constructor and pins its centre during layout, since no superview
 * exists yet at construction.
 */
#include "Packages/Plugins/ZuvoActivityIndicatorPlugin/ZuvoLoaderView.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Platform/UI/Layout/LayoutAnchor.h"

namespace zuvo {

ZuvoLoaderView::ZuvoLoaderView() : ActivityIndicatorView(Style::large) {
    setColor(ui::Color::white(1));
    setTranslatesAutoresizingMaskIntoConstraints(false);
    const double scale = forCurrentDevice(indicatorScaleFactor());
    setTransform(ui::Transform::makeScale(scale, scale));
}

void ZuvoLoaderView::layoutSubviews() {
    ActivityIndicatorView::layoutSubviews();
    View* parent = superview();
    if (!parent || parent == centredIn_) return;
    // The old pair goes first so that constraints to two parents are never active together; on the
    // first pass the list is empty.
    ui::LayoutConstraint::deactivate(centring_);
    centring_ = {centerXAnchor().constraintEqualTo(parent->centerXAnchor()),
                 centerYAnchor().constraintEqualTo(parent->centerYAnchor())};
    ui::LayoutConstraint::activate(centring_);
    // Kept only for the comparison above, never dereferenced.
    centredIn_ = parent;
    setNeedsUpdateConstraints();
}

}  // namespace zuvo
