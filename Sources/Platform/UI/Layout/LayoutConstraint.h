#pragma once

#include "Platform/UI/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace zuvo::ui {

class View;
class LayoutItem;

enum class LayoutAttribute { left, right, top, bottom, leading, trailing, width, height, centerX, centerY, notAnAttribute };
enum class LayoutRelation { lessThanOrEqual, equal, greaterThanOrEqual };

/// Constraint priorities: 1000 must hold; lower ones are met as far as possible, higher first.
using LayoutPriority = float;
namespace layoutPriority {
inline constexpr LayoutPriority required = 1000;
inline constexpr LayoutPriority defaultHigh = 750;
inline constexpr LayoutPriority defaultLow = 250;
}  // namespace layoutPriority

/// `firstItem.firstAttribute (relation) multiplier * secondItem.secondAttribute + constant`,
/// or against the constant alone when there is no second item. Made by the anchors; takes
/// part in layout while active. An active constraint is kept by the nearest common ancestor
/// of its items and dropped when either item leaves that ancestor's tree.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    LayoutConstraint(LayoutItem* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                     LayoutItem* second, LayoutAttribute secondAttribute, double multiplier, Length constant);
    ~LayoutConstraint();
    LayoutConstraint(const LayoutConstraint&) = delete;
    LayoutConstraint& operator=(const LayoutConstraint&) = delete;

    static std::shared_ptr<LayoutConstraint> make(LayoutItem* first, LayoutAttribute firstAttribute,
                                                  LayoutRelation relation, LayoutItem* second,
                                                  LayoutAttribute secondAttribute, double multiplier, Length constant);

    LayoutItem* firstItem() const { return first_; }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutItem* secondItem() const { return second_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }

    Length constant() const { return constant_; }
    void setConstant(Length constant);
    LayoutPriority priority() const { return priority_; }
    /// Sets the priority (1...1000). Changing between required and optional on an active
    /// constraint is allowed here, unlike on some platforms.
    void setPriority(LayoutPriority priority);
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    bool isActive() const { return installedOn_ != nullptr; }
    /// Activating a constraint whose items share no ancestor reports a layout issue and leaves
    /// it inactive.
    void setActive(bool active);

    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    /// A readable form for diagnostics, e.g. "View#3.top == View#1.top + 8".
    std::string description() const;

private:
    friend class LayoutItem;
    friend class View;
    void itemDestroyed(LayoutItem* item);

    LayoutItem* first_;
    LayoutAttribute firstAttribute_;
    LayoutRelation relation_;
    LayoutItem* second_;
    LayoutAttribute secondAttribute_;
    double multiplier_;
    Length constant_;
    LayoutPriority priority_ = layoutPriority::required;
    std::string identifier_;
    View* installedOn_ = nullptr;
};

using LayoutConstraintPtr = std::shared_ptr<LayoutConstraint>;

const char* toString(LayoutAttribute attribute);

}  // namespace zuvo::ui
