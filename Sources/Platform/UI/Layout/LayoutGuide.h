#pragma once

#include "Platform/UI/Layout/LayoutItem.h"

namespace zuvo::ui {

/// A rectangle of a view that takes part in layout without being a view: the view's safe
/// area (its bounds less the insets that its root's safe area leaves uncovered), or a free
/// rectangle placed only by the constraints that name it (a stack view's spacers).
class LayoutGuide final : public LayoutItem {
public:
    enum class Kind { safeArea, free };
    LayoutGuide(View* owner, Kind kind) : owner_(owner), kind_(kind) {}

    Kind kind() const { return kind_; }

    View* owningView() override { return owner_; }
    std::string debugName() const override;

    /// The guide's rectangle in the owning view's bounds space, as of the last layout.
    Rect layoutFrame() const;

    /// Solver bookkeeping: the insets a safe-area guide was solved with.
    EdgeInsets solvedInsets;

private:
    View* owner_;
    Kind kind_;
};

}  // namespace zuvo::ui
