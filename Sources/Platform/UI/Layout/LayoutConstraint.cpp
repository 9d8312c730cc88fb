/*
 * Keeps the links between constraints, the items they name and the views that hold them. Creation
 * registers a weak reference with each item; activation puts a strong one into a host view's list;
 * a dying item follows its weak references to deactivate its constraints and clear their pointers.
 * Changes to an active constraint mark the layout as changed, while an inactive one changes
 * silently. Layout issues go through one process-wide handler that can be swapped.
 */
#include "Platform/UI/Layout/LayoutConstraint.h"

#include "Core/ZuvoLogger/Logger.h"
#include "Platform/UI/Layout/LayoutIssue.h"
#include "Platform/UI/Layout/LayoutItem.h"
#include "Platform/UI/SceneRevision.h"
#include "Platform/UI/View.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace zuvo::ui {
namespace {

// The handler is a function-local static, so it is built on first use and is ready even for calls
// made during static initialisation.
LayoutIssueHandler& issueHandler() {
    static LayoutIssueHandler handler = [](const LayoutIssue& issue) {
        static const Logger log{"ZuvoUIKit"};
        log.warning(issue.kind == LayoutIssue::Kind::unsatisfiable ? "ZuvoUIKit.layout.unsatisfiable"
                                                                   : "ZuvoUIKit.layout.noCommonAncestor",
                    {issue.description});
    };
    return handler;
}

std::vector<View*> ancestry(View* view) {
    std::vector<View*> chain;
    for (View* v = view; v; v = v->superview()) chain.push_back(v);
    return chain;
}

// A view counts as its own ancestor, so a constraint between a view and its superview is hosted by
// the superview. With one side null the other is returned, which puts a constant-only constraint
// on the first item's own view.
View* nearestCommonAncestor(View* a, View* b) {
    if (!a) return b;
    if (!b) return a;
    auto chainA = ancestry(a);
    for (View* v = b; v; v = v->superview())
        if (std::find(chainA.begin(), chainA.end(), v) != chainA.end()) return v;
    return nullptr;
}

const char* relationText(LayoutRelation r) {
    switch (r) {
    case LayoutRelation::lessThanOrEqual: return "<=";
    case LayoutRelation::equal: return "==";
    case LayoutRelation::greaterThanOrEqual: return ">=";
    }
    return "?";
}

}  // namespace

// Returns the old handler so that a caller can put it back later. An empty handler silences
// reports.
LayoutIssueHandler setLayoutIssueHandler(LayoutIssueHandler handler) {
    auto previous = std::move(issueHandler());
    issueHandler() = std::move(handler);
    return previous;
}

void reportLayoutIssue(const LayoutIssue& issue) {
    if (issueHandler()) issueHandler()(issue);
}

const char* toString(LayoutAttribute attribute) {
    switch (attribute) {
    case LayoutAttribute::left: return "left";
    case LayoutAttribute::right: return "right";
    case LayoutAttribute::top: return "top";
    case LayoutAttribute::bottom: return "bottom";
    case LayoutAttribute::leading: return "leading";
    case LayoutAttribute::trailing: return "trailing";
    case LayoutAttribute::width: return "width";
    case LayoutAttribute::height: return "height";
    case LayoutAttribute::centerX: return "centerX";
    case LayoutAttribute::centerY: return "centerY";
    case LayoutAttribute::notAnAttribute: return "none";
    }
    return "?";
}

LayoutConstraint::LayoutConstraint(LayoutItem* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                   LayoutItem* second, LayoutAttribute secondAttribute, double multiplier,
                                   Length constant)
    : first_(first), firstAttribute_(firstAttribute), relation_(relation), second_(second),
      secondAttribute_(secondAttribute), multiplier_(multiplier), constant_(constant) {}

// Registration happens here and not in the constructor: a constraint built directly would not be
// told when its items die. The item's reference is weak, so an inactive constraint lives just as
// long as its other holders keep it.
std::shared_ptr<LayoutConstraint> LayoutConstraint::make(LayoutItem* first, LayoutAttribute firstAttribute,
                                                         LayoutRelation relation, LayoutItem* second,
                                                         LayoutAttribute secondAttribute, double multiplier,
                                                         Length constant) {
    auto c = std::make_shared<LayoutConstraint>(first, firstAttribute, relation, second, secondAttribute, multiplier,
                                                constant);
    if (first) first->mentions_.push_back(c);
    // A constraint may name one item twice, such as width == 2 * height; it is then registered
    // once.
    if (second && second != first) second->mentions_.push_back(c);
    return c;
}

// The strong count is already zero when this runs, so this constraint's own entry counts as
// expired and is swept out with the others.
LayoutConstraint::~LayoutConstraint() {
    for (LayoutItem* item : {first_, second_}) {
        if (!item) continue;
        std::erase_if(item->mentions_, [](const auto& w) { return w.expired(); });
    }
}

void LayoutConstraint::setConstant(Length constant) {
    if (constant == constant_) return;
    constant_ = constant;
    if (isActive()) markLayoutChanged();
}

void LayoutConstraint::setPriority(LayoutPriority priority) {
    // Clamping comes before the comparison, so setting 1200 on a constraint already at 1000
    // changes nothing and triggers no layout.
    priority = std::clamp(priority, 1.0f, layoutPriority::required);
    if (priority == priority_) return;
    priority_ = priority;
    if (isActive()) markLayoutChanged();
}

void LayoutConstraint::setActive(bool active) {
    if (active == isActive()) return;
    if (!active) {
        // The host's list may hold the last strong reference; without this copy the erase could
        // destroy the object while its members are still in use.
        auto keep = shared_from_this();
        auto& list = installedOn_->constraints_;
        std::erase_if(list, [this](const auto& c) { return c.get() == this; });
        installedOn_ = nullptr;
        markLayoutChanged();
        return;
    }
    // The first item is null once it has been destroyed; such a constraint can't be activated
    // again.
    if (!first_) return;
    View* a = first_->owningView();
    View* b = second_ ? second_->owningView() : nullptr;
    View* host = nearestCommonAncestor(a, b);
    if (!host) {
        reportLayoutIssue({LayoutIssue::Kind::noCommonAncestor, shared_from_this(),
                           "no common ancestor for " + description()});
        return;
    }
    installedOn_ = host;
    host->constraints_.push_back(shared_from_this());
    markLayoutChanged();
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints)
        if (c) c->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints)
        if (c) c->setActive(false);
}

// Deactivation removes the constraint from its host's list, so layout doesn't meet one with a
// missing item. Both pointers are checked because both may name the dying item.
void LayoutConstraint::itemDestroyed(LayoutItem* item) {
    if (isActive()) setActive(false);
    if (first_ == item) first_ = nullptr;
    if (second_ == item) second_ = nullptr;
}

// Leaves out a multiplier of 1, a zero offset and a required priority. A constant of -8 at
// priority 750 ends in " - 8 @750".
std::string LayoutConstraint::description() const {
    std::ostringstream out;
    out << (first_ ? first_->debugName() : "(gone)") << "." << toString(firstAttribute_) << " "
        << relationText(relation_) << " ";
    if (second_) {
        out << second_->debugName() << "." << toString(secondAttribute_);
        if (multiplier_ != 1) out << " * " << multiplier_;
        if (constant_ != 0) out << (constant_ > 0 ? " + " : " - ") << std::abs(constant_);
    } else {
        out << constant_;
    }
    if (priority_ < layoutPriority::required) out << " @" << priority_;
    return out.str();
}

// The list is moved out first, so nothing done to a constraint inside the loop can change the
// vector being walked.
LayoutItem::~LayoutItem() {
    auto mentions = std::move(mentions_);
    for (auto& weak : mentions)
        if (auto c = weak.lock()) c->itemDestroyed(this);
}

// Includes inactive constraints, since registration doesn't depend on activation.
std::vector<LayoutConstraintPtr> LayoutItem::mentioningConstraints() const {
    std::vector<LayoutConstraintPtr> out;
    for (const auto& weak : mentions_)
        if (auto c = weak.lock()) out.push_back(c);
    return out;
}

}  // namespace zuvo::ui
