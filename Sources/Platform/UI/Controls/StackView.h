#pragma once

#include "Platform/UI/View.h"

namespace zuvo::ui {

/// Lines up its arranged subviews along an axis with constraints of its own; hidden ones
/// are left out. Its size follows from the arranged views' sizes (intrinsic or
/// constrained) and the spacing, unless constraints of its own give it one.
class StackView : public View {
public:
    enum class Alignment { fill, leading, center, trailing, top = leading, bottom = trailing };
    enum class Distribution { fill, fillEqually, equalSpacing };

    static std::shared_ptr<StackView> create(const std::vector<ViewPtr>& arranged = {});
    explicit StackView(const Rect& frame = {}) : View(frame) {}

    LayoutAxis axis() const { return axis_; }
    void setAxis(LayoutAxis axis);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);
    Distribution distribution() const { return distribution_; }
    void setDistribution(Distribution distribution);
    Length spacing() const { return spacing_; }
    void setSpacing(Length spacing);

    const std::vector<View*>& arrangedSubviews() const { return arranged_; }
    /// Adds the view as a subview too, with its frame left to the constraints.
    void addArrangedSubview(ViewPtr view);
    void insertArrangedSubview(ViewPtr view, std::size_t index);
    /// Stops arranging the view; it stays a subview.
    void removeArrangedSubview(const View* view);

    void appendInternalConstraints(std::vector<LayoutConstraintPtr>& out) override;

protected:
    void subviewVisibilityChanged(View* subview) override;
    void willRemoveSubview(View* subview) override;

private:
    void invalidateArrangement();
    void rebuild();

    LayoutAxis axis_ = LayoutAxis::horizontal;
    Alignment alignment_ = Alignment::fill;
    Distribution distribution_ = Distribution::fill;
    Length spacing_ = 0;
    std::vector<View*> arranged_;
    std::vector<std::unique_ptr<LayoutGuide>> spacers_;
    std::vector<LayoutConstraintPtr> generated_;
    bool dirty_ = true;
};

}  // namespace zuvo::ui
