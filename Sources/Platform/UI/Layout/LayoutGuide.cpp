/*
 * Names a guide after its owner and derives a safe-area frame from the owner's bounds and insets;
 * other guides return a default Rect.
 */
#include "Platform/UI/Layout/LayoutGuide.h"

#include "Platform/UI/View.h"

namespace zuvo::ui {

std::string LayoutGuide::debugName() const {
    return owner_->debugName() + (kind_ == Kind::safeArea ? ".safeArea" : ".guide");
}

Rect LayoutGuide::layoutFrame() const {
    if (kind_ == Kind::safeArea) return owner_->bounds().inset(owner_->safeAreaInsets());
    return {};
}

}  // namespace zuvo::ui
