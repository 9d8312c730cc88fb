/*
 * Makes typed handles on a layout item's edges, centres and dimensions, and turns pairs of them
 * into constraints. Public methods exist in the typed classes alone and all end in the protected
 * make, which forwards to LayoutConstraint::make. The constraints come back inactive, so a caller
 * still has to activate and keep them.
 */
#pragma once

#include "Platform/UI/Layout/LayoutConstraint.h"

namespace zuvo::ui {

/// One edge, centre or dimension of a layout item. The three anchor kinds below only make
/// constraints with their own kind, so a horizontal edge never meets a vertical one.
class LayoutAnchor {
public:
    // The item is held as a plain pointer, so an anchor must not be used after its item is gone.
    LayoutAnchor(LayoutItem* item, LayoutAttribute attribute) : item_(item), attribute_(attribute) {}
    LayoutItem* item() const { return item_; }
    LayoutAttribute attribute() const { return attribute_; }

protected:
    // A null other gives the constant-only form: no second item and notAnAttribute in its place.
    LayoutConstraintPtr make(LayoutRelation relation, const LayoutAnchor* other, double multiplier, Length constant) const {
        return LayoutConstraint::make(item_, attribute_, relation, other ? other->item_ : nullptr,
                                      other ? other->attribute_ : LayoutAttribute::notAnAttribute, multiplier,
                                      constant);
    }

private:
    LayoutItem* item_;
    LayoutAttribute attribute_;
};

// Self is the derived class itself, so the parameter type of each method rejects an anchor of
// another kind at compile time.
template <class Self>
class TypedLayoutAnchor : public LayoutAnchor {
public:
    using LayoutAnchor::LayoutAnchor;
    // Reads as this == anchor + constant: with constant 8 and the anchor at 100, this edge lands
    // at 108.
    LayoutConstraintPtr constraintEqualTo(const Self& anchor, Length constant = 0) const {
        return make(LayoutRelation::equal, &anchor, 1, constant);
    }
    LayoutConstraintPtr constraintGreaterThanOrEqualTo(const Self& anchor, Length constant = 0) const {
        return make(LayoutRelation::greaterThanOrEqual, &anchor, 1, constant);
    }
    LayoutConstraintPtr constraintLessThanOrEqualTo(const Self& anchor, Length constant = 0) const {
        return make(LayoutRelation::lessThanOrEqual, &anchor, 1, constant);
    }
};

class LayoutXAxisAnchor : public TypedLayoutAnchor<LayoutXAxisAnchor> {
public:
    using TypedLayoutAnchor::TypedLayoutAnchor;
};

class LayoutYAxisAnchor : public TypedLayoutAnchor<LayoutYAxisAnchor> {
public:
    using TypedLayoutAnchor::TypedLayoutAnchor;
};

class LayoutDimension : public TypedLayoutAnchor<LayoutDimension> {
public:
    using TypedLayoutAnchor::TypedLayoutAnchor;
    using TypedLayoutAnchor::constraintEqualTo;
    // The multiplier 0 has no effect here, since there is no second item to scale.
    LayoutConstraintPtr constraintEqualToConstant(Length constant) const {
        return make(LayoutRelation::equal, nullptr, 0, constant);
    }
    LayoutConstraintPtr constraintGreaterThanOrEqualToConstant(Length constant) const {
        return make(LayoutRelation::greaterThanOrEqual, nullptr, 0, constant);
    }
    LayoutConstraintPtr constraintLessThanOrEqualToConstant(Length constant) const {
        return make(LayoutRelation::lessThanOrEqual, nullptr, 0, constant);
    }
    // Declaring this overload would hide the inherited two-argument one, which is why the class
    // names it in a using declaration.
    LayoutConstraintPtr constraintEqualTo(const LayoutDimension& anchor, double multiplier, Length constant) const {
        return make(LayoutRelation::equal, &anchor, multiplier, constant);
    }
};

}  // namespace zuvo::ui
