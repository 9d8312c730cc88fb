#pragma once

#include "Platform/UI/Layout/LayoutAnchor.h"

#include <memory>
#include <vector>

namespace zuvo::ui {

/// Something constraints can be attached to: a view or a layout guide. It keeps track of
/// the constraints that name it, so that they are dropped when it goes away.
class LayoutItem {
public:
    LayoutItem() = default;
    virtual ~LayoutItem();
    LayoutItem(const LayoutItem&) = delete;
    LayoutItem& operator=(const LayoutItem&) = delete;

    /// The view whose tree this item belongs to (the view itself, or a guide's owner).
    virtual View* owningView() = 0;
    /// A short name for diagnostics.
    virtual std::string debugName() const = 0;

    LayoutXAxisAnchor leadingAnchor() { return {this, LayoutAttribute::leading}; }
    LayoutXAxisAnchor trailingAnchor() { return {this, LayoutAttribute::trailing}; }
    LayoutXAxisAnchor leftAnchor() { return {this, LayoutAttribute::left}; }
    LayoutXAxisAnchor rightAnchor() { return {this, LayoutAttribute::right}; }
    LayoutXAxisAnchor centerXAnchor() { return {this, LayoutAttribute::centerX}; }
    LayoutYAxisAnchor topAnchor() { return {this, LayoutAttribute::top}; }
    LayoutYAxisAnchor bottomAnchor() { return {this, LayoutAttribute::bottom}; }
    LayoutYAxisAnchor centerYAnchor() { return {this, LayoutAttribute::centerY}; }
    LayoutDimension widthAnchor() { return {this, LayoutAttribute::width}; }
    LayoutDimension heightAnchor() { return {this, LayoutAttribute::height}; }

    /// Constraints that name this item, active or not.
    std::vector<LayoutConstraintPtr> mentioningConstraints() const;

    /// Solver bookkeeping: index of this item's first variable during a solve, or -1.
    int layoutVariableBase = -1;

private:
    friend class LayoutConstraint;
    std::vector<std::weak_ptr<LayoutConstraint>> mentions_;
};

}  // namespace zuvo::ui
