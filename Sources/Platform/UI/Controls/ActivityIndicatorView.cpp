#include "Platform/UI/Controls/ActivityIndicatorView.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/UI/Drawing/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace zuvo::ui {

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(Style style) {
    return std::make_shared<ActivityIndicatorView>(style);
}

ActivityIndicatorView::ActivityIndicatorView(Style style) : style_(style) {
    // `style_` is already set here, and a virtual call made in a constructor runs this class's
    // version.
    Size s = intrinsicContentSize();
    setBounds({0, 0, s.width, s.height});
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    if (timer_) timer_->cancel();
}

void ActivityIndicatorView::setStyle(Style style) {
    style_ = style;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(const Color& color) {
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, only the preference is stored, and `stopAnimating` applies it later. When
    // stopped, passing false reveals the still ring at once.
    if (!isAnimating()) setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    if (timer_) return;
    // The view owns the timer, so a strong capture could keep both alive for good. A view not held
    // by a `shared_ptr` yields an empty weak pointer, and its ticks do nothing.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = dispatch::RepeatingTimer::schedule(period / spokes, [weak] {
        if (auto self = weak.lock()) self->setNeedsDisplay();
    });
    setHidden(false);
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
    if (!timer_) return;
    timer_->cancel();
    timer_.reset();
    if (hidesWhenStopped_) setHidden(true);
    setNeedsDisplay();
}

Size ActivityIndicatorView::intrinsicContentSize() const {
    return style_ == Style::large ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::draw(GraphicsContext& context, const Rect&) {
    // The style's own size, centred: a view stretched over its superview keeps a spinner of
    // that size in its middle.
    const Rect b = bounds();
    const Size size = intrinsicContentSize();
    double radius = std::min({b.width(), b.height(), size.width, size.height}) / 2;
    double inner = radius * 0.45, width = radius * (style_ == Style::large ? 0.16 : 0.18);
    int head = isAnimating() ? int(std::floor(dispatch::mainQueue().now() / period * spokes)) % spokes : 0;
    for (int i = 0; i < spokes; ++i) {
        double angle = -M_PI / 2 + 2 * M_PI * i / spokes;
        int age = ((head - i) % spokes + spokes) % spokes;
        double alpha = 1.0 - 0.75 * age / (spokes - 1);
        Point from{b.midX() + std::cos(angle) * inner, b.midY() + std::sin(angle) * inner};
        Point to{b.midX() + std::cos(angle) * (radius - width / 2), b.midY() + std::sin(angle) * (radius - width / 2)};
        context.strokeLine(from, to, width, color_.withAlpha(color_.alpha * alpha), true);
    }
}

}  // namespace zuvo::ui
