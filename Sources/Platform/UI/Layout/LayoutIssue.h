#pragma once

#include "Platform/UI/Layout/LayoutConstraint.h"

#include <functional>
#include <string>
#include <vector>

namespace zuvo::ui {

/// A constraint problem found while activating or solving. Layout never aborts: the
/// offending constraint is left out and the rest is laid out.
struct LayoutIssue {
    enum class Kind {
        /// A required constraint contradicts the required constraints before it; it was broken.
        unsatisfiable,
        /// The constraint's items share no ancestor; it was not activated.
        noCommonAncestor,
    };
    Kind kind;
    LayoutConstraintPtr constraint;
    std::string description;
};

using LayoutIssueHandler = std::function<void(const LayoutIssue&)>;

/// Installs the function told about every layout issue (the default logs a warning under
/// "ZuvoUIKit.layout.unsatisfiable" or "ZuvoUIKit.layout.noCommonAncestor").
/// Returns the previous one.
LayoutIssueHandler setLayoutIssueHandler(LayoutIssueHandler handler);
void reportLayoutIssue(const LayoutIssue& issue);

}  // namespace zuvo::ui
