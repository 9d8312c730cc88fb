/*
 * Turns a list of arranged views into layout constraints. Setters, insertions, removals and
 * visibility changes only mark the arrangement dirty; the constraints are rebuilt when
 * appendInternalConstraints next asks for them, so several changes in a row cost one rebuild.
 * Between rebuilds the same generated constraints are handed out again. The arranged list holds
 * plain pointers, and willRemoveSubview keeps it in step with the subviews.
 */
#include "Platform/UI/Controls/StackView.h"

#include "Platform/UI/SceneRevision.h"

#include <algorithm>

namespace zuvo::ui {
namespace {

// Below the arranged views' content hugging, above the solver's stays: the stack shrinks
// to its content unless something stretches it.
constexpr LayoutPriority kStackHugging = 200;

// Names the attributes by their role along or across the axis, so rebuild is written once for both
// directions. In a horizontal stack crossLeading is the top edge, which is why Alignment::top can
// equal leading.
struct AxisAnchors {
    LayoutAttribute leading, trailing, size, crossLeading, crossTrailing, crossCenter, crossSize;
};

AxisAnchors anchorsFor(LayoutAxis axis) {
    if (axis == LayoutAxis::horizontal)
        return {LayoutAttribute::leading, LayoutAttribute::trailing, LayoutAttribute::width, LayoutAttribute::top,
                LayoutAttribute::bottom, LayoutAttribute::centerY, LayoutAttribute::height};
    return {LayoutAttribute::top, LayoutAttribute::bottom, LayoutAttribute::height, LayoutAttribute::leading,
            LayoutAttribute::trailing, LayoutAttribute::centerX, LayoutAttribute::width};
}

LayoutConstraintPtr relate(LayoutItem* a, LayoutAttribute aa, LayoutRelation rel, LayoutItem* b, LayoutAttribute ba,
                           Length constant = 0, LayoutPriority priority = layoutPriority::required) {
    // Without a second item the multiplier is 0, which leaves the constant alone on the right-hand
    // side, as in width = 0.
    auto c = LayoutConstraint::make(a, aa, rel, b, ba, b ? 1.0 : 0.0, constant);
    c->setPriority(priority);
    return c;
}

}  // namespace

std::shared_ptr<StackView> StackView::create(const std::vector<ViewPtr>& arranged) {
    auto stack = std::make_shared<StackView>();
    for (const auto& v : arranged) stack->addArrangedSubview(v);
    return stack;
}

void StackView::setAxis(LayoutAxis axis) {
    axis_ = axis;
    invalidateArrangement();
}
void StackView::setAlignment(Alignment alignment) {
    alignment_ = alignment;
    invalidateArrangement();
}
void StackView::setDistribution(Distribution distribution) {
    distribution_ = distribution;
    invalidateArrangement();
}
void StackView::setSpacing(Length spacing) {
    spacing_ = spacing;
    invalidateArrangement();
}

void StackView::addArrangedSubview(ViewPtr view) { insertArrangedSubview(std::move(view), arranged_.size()); }

void StackView::insertArrangedSubview(ViewPtr view, std::size_t index) {
    if (!view) return;
    // Removing first makes a repeated insert a move rather than a duplicate. The index then counts
    // in the shortened list: putting A at 2 in A, B, C gives B, C, A.
    removeArrangedSubview(view.get());
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (view->superview() != this) addSubview(view);
    // Removal may have left the index past the end: adding A again to A, B passes 2, which becomes
    // 1 and gives B, A.
    index = std::min(index, arranged_.size());
    arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), view.get());
    invalidateArrangement();
}

void StackView::removeArrangedSubview(const View* view) {
    auto it = std::find(arranged_.begin(), arranged_.end(), view);
    if (it == arranged_.end()) return;
    arranged_.erase(it);
    invalidateArrangement();
}

void StackView::subviewVisibilityChanged(View* subview) {
    // Hidden views get no constraints, so showing or hiding an arranged view changes the whole
    // chain. Other subviews do not matter here.
    if (std::find(arranged_.begin(), arranged_.end(), subview) != arranged_.end()) invalidateArrangement();
}

// Must happen before the view goes, or arranged_ could keep a pointer to a destroyed view.
void StackView::willRemoveSubview(View* subview) { removeArrangedSubview(subview); }

void StackView::invalidateArrangement() {
    dirty_ = true;
    markLayoutChanged();
    setNeedsLayout();
}

void StackView::appendInternalConstraints(std::vector<LayoutConstraintPtr>& out) {
    if (dirty_) rebuild();
    out.insert(out.end(), generated_.begin(), generated_.end());
}

void StackView::rebuild() {
    dirty_ = false;
    // The constraints refer to the spacer guides by plain pointer, so they are dropped before the
    // guides that spacers_ owns.
    generated_.clear();
    spacers_.clear();
    std::vector<View*> items;
    for (View* v : arranged_)
        if (!v->isHidden()) items.push_back(v);
    AxisAnchors a = anchorsFor(axis_);
    auto& g = generated_;
    const auto eq = LayoutRelation::equal;
    if (items.empty()) {
        // Nothing to show: the stack shrinks to nothing both ways.
        g.push_back(relate(this, a.size, eq, nullptr, LayoutAttribute::notAnAttribute, 0, kStackHugging));
        g.push_back(relate(this, a.crossSize, eq, nullptr, LayoutAttribute::notAnAttribute, 0, kStackHugging));
        // front() and back() below need at least one visible view.
        return;
    }
    // Along the axis: the ends on the stack's edges, the views one after another.
    g.push_back(relate(items.front(), a.leading, eq, this, a.leading));
    // With a single visible view both ends are pinned to it, so it fills the stack along the axis
    // under each distribution.
    g.push_back(relate(items.back(), a.trailing, eq, this, a.trailing));
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        View* cur = items[i];
        View* next = items[i + 1];
        if (distribution_ == Distribution::equalSpacing) {
            // A spacer between each pair; all spacers equal and at least `spacing` wide.
            auto guide = std::make_unique<LayoutGuide>(this, LayoutGuide::Kind::free);
            LayoutGuide* s = guide.get();
            g.push_back(relate(s, a.leading, eq, cur, a.trailing));
            g.push_back(relate(s, a.trailing, eq, next, a.leading));
            g.push_back(relate(s, a.size, LayoutRelation::greaterThanOrEqual, nullptr, LayoutAttribute::notAnAttribute,
                               spacing_));
            // The first spacer prefers exactly `spacing`, weakly, and the others copy its size.
            // Three 50-point views with spacing 10 make a 170-point stack; stretched to 200, the
            // spare 50 points split into two gaps of 25.
            if (!spacers_.empty()) g.push_back(relate(s, a.size, eq, spacers_.front().get(), a.size));
            else g.push_back(relate(s, a.size, eq, nullptr, LayoutAttribute::notAnAttribute, spacing_, kStackHugging));
            spacers_.push_back(std::move(guide));
        } else {
            g.push_back(relate(next, a.leading, eq, cur, a.trailing, spacing_));
            // Tying each view to the first makes all sizes equal: three views in 320 points with
            // spacing 10 get 100 each.
            if (distribution_ == Distribution::fillEqually) g.push_back(relate(next, a.size, eq, items.front(), a.size));
        }
    }
    // Across the axis, by the alignment.
    for (View* v : items) {
        switch (alignment_) {
        case Alignment::fill:
            g.push_back(relate(v, a.crossLeading, eq, this, a.crossLeading));
            g.push_back(relate(v, a.crossTrailing, eq, this, a.crossTrailing));
            break;
        case Alignment::leading:
            g.push_back(relate(v, a.crossLeading, eq, this, a.crossLeading));
            g.push_back(relate(v, a.crossTrailing, LayoutRelation::lessThanOrEqual, this, a.crossTrailing));
            break;
        case Alignment::trailing:
            g.push_back(relate(v, a.crossTrailing, eq, this, a.crossTrailing));
            g.push_back(relate(v, a.crossLeading, LayoutRelation::greaterThanOrEqual, this, a.crossLeading));
            break;
        case Alignment::center:
            g.push_back(relate(v, a.crossCenter, eq, this, a.crossCenter));
            // One inequality is enough: with the centres aligned, a view that stays inside one
            // edge stays inside the other.
            g.push_back(relate(v, a.crossLeading, LayoutRelation::greaterThanOrEqual, this, a.crossLeading));
            break;
        }
    }
    // The inequalities only keep the stack from being smaller than its views. This weak pull to
    // zero shrinks it onto the largest: heights of 20 and 30 give 30. With fill, both edges are
    // tied to the views already.
    if (alignment_ != Alignment::fill)
        g.push_back(relate(this, a.crossSize, eq, nullptr, LayoutAttribute::notAnAttribute, 0, kStackHugging));
}

}  // namespace zuvo::ui
