/*
 * Turns a view tree into linear relations, solves them and writes the resulting frames back. It
 * gathers views and constraints, gives each item that matters four consecutive solver variables,
 * then repeats a round: build the structural relations, add them with the constraints, apply the
 * frames, and re-read the inputs that depend on those frames. The variable numbers live in
 * layoutVariableBase on the items themselves, so they must be assigned before any relation is
 * built, and two solves over the same tree must not overlap.
 */
#include "Platform/UI/Layout/LayoutEngine.h"

#include "Platform/UI/Layout/LayoutIssue.h"
#include "Platform/UI/Layout/LinearSolver.h"
#include "Platform/UI/View.h"

#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace zuvo::ui::layout {
namespace {

// Each item has four variables: left, top, width, height, in the root's bounds space.
enum Offset { kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3 };

// Lies below the strength of the lowest constraint priority (1 gives about 1.02), so keeping the
// current frame yields to any stated wish.
constexpr double kStayStrength = 1.0e-3;

// Optional strengths grow tenfold for every 125 points: 250 gives 100 and 750 gives 1,000,000.
double strengthFor(LayoutPriority priority) {
    if (priority >= layoutPriority::required) return kRequired;
    return std::pow(10.0, priority / 125.0);
}

// Writes an attribute as a sum over the item's variables, scaled by factor: right is left + width,
// and centerX is left + width / 2. Leading and trailing are treated as left and right whatever the
// text direction. The item must already have its variable base.
void appendAttribute(std::vector<Relation::Term>& terms, const LayoutItem& item, LayoutAttribute attribute,
                     double factor) {
    int b = item.layoutVariableBase;
    switch (attribute) {
    case LayoutAttribute::left:
    case LayoutAttribute::leading: terms.push_back({b + kLeft, factor}); break;
    case LayoutAttribute::right:
    case LayoutAttribute::trailing:
        terms.push_back({b + kLeft, factor});
        terms.push_back({b + kWidth, factor});
        break;
    case LayoutAttribute::top: terms.push_back({b + kTop, factor}); break;
    case LayoutAttribute::bottom:
        terms.push_back({b + kTop, factor});
        terms.push_back({b + kHeight, factor});
        break;
    case LayoutAttribute::centerX:
        terms.push_back({b + kLeft, factor});
        terms.push_back({b + kWidth, factor * 0.5});
        break;
    case LayoutAttribute::centerY:
        terms.push_back({b + kTop, factor});
        terms.push_back({b + kHeight, factor * 0.5});
        break;
    case LayoutAttribute::width: terms.push_back({b + kWidth, factor}); break;
    case LayoutAttribute::height: terms.push_back({b + kHeight, factor}); break;
    case LayoutAttribute::notAnAttribute: break;
    }
}

// Moves everything to one side, so the relation compares a sum with zero: a.left == b.right + 8
// becomes a.left - b.left - b.width - 8 == 0. Hence the negated multiplier and constant.
Relation relationFor(const LayoutConstraint& c) {
    Relation r;
    appendAttribute(r.terms, *c.firstItem(), c.firstAttribute(), 1.0);
    if (c.secondItem()) appendAttribute(r.terms, *c.secondItem(), c.secondAttribute(), -c.multiplier());
    r.constant = -c.constant();
    switch (c.relation()) {
    case LayoutRelation::equal: r.kind = Relation::Kind::equal; break;
    case LayoutRelation::lessThanOrEqual: r.kind = Relation::Kind::lessOrEqual; break;
    case LayoutRelation::greaterThanOrEqual: r.kind = Relation::Kind::greaterOrEqual; break;
    }
    r.strength = strengthFor(c.priority());
    return r;
}

// Ties variable - minusVariable to value, or the variable alone when minusVariable is negative.
Relation fixed(int variable, int minusVariable, double value, double strength) {
    Relation r;
    r.terms.push_back({variable, 1.0});
    if (minusVariable >= 0) r.terms.push_back({minusVariable, -1.0});
    r.constant = -value;
    r.strength = strength;
    return r;
}

Relation bound(int variable, double value, Relation::Kind kind, double strength) {
    Relation r{{{variable, 1.0}}, -value, kind, strength};
    return r;
}

struct System {
    std::vector<View*> views;  // depth first, parents before children
    std::vector<LayoutConstraintPtr> constraints;
    std::vector<LayoutItem*> items;
    std::vector<LayoutGuide*> safeAreas;
    std::unordered_map<View*, double> solvedWidth;  // width used for height-for-width views
};

// Starts at the root, so constraints held by views above it take no part.
void collect(View& view, System& system) {
    system.views.push_back(&view);
    for (const auto& c : view.constraints()) system.constraints.push_back(c);
    view.appendInternalConstraints(system.constraints);
    for (const auto& sub : view.subviews()) collect(*sub, system);
}

// Picks the items that need variables: views that don't translate their frames, whatever the
// constraints mention, and the owners and superviews these hang from. Other views stay out of the
// system and keep their frames.
void selectItems(View& root, System& system) {
    std::unordered_set<LayoutItem*> included;
    std::vector<LayoutItem*> pending;
    auto include = [&](LayoutItem* item) {
        // The insert succeeds once per item, so the worklist ends even when many items share
        // ancestors.
        if (item && included.insert(item).second) pending.push_back(item);
    };
    for (View* v : system.views)
        if (!v->translatesAutoresizingMaskIntoConstraints() && v != &root) include(v);
    for (const auto& c : system.constraints) {
        include(c->firstItem());
        include(c->secondItem());
    }
    // A guide needs its owner, a view its superview chain: positions are chained from the root.
    while (!pending.empty()) {
        LayoutItem* item = pending.back();
        pending.pop_back();
        View* owner = item->owningView();
        if (owner != item) include(owner);
        else if (owner->superview()) include(owner->superview());
    }
    // A base of -1 marks a view without variables, which applyFrames relies on to skip it.
    for (View* v : system.views) v->layoutVariableBase = -1;
    int next = 0;
    // Views in tree order, then guides.
    for (View* v : system.views) {
        if (!included.count(v)) continue;
        // A base of 8 means left is variable 8, top 9, width 10 and height 11.
        v->layoutVariableBase = next;
        next += 4;
        system.items.push_back(v);
    }
    for (LayoutItem* item : included) {
        if (item->owningView() == item) continue;
        item->layoutVariableBase = next;
        next += 4;
        system.items.push_back(item);
        auto* guide = static_cast<LayoutGuide*>(item);
        if (guide->kind() == LayoutGuide::Kind::safeArea) system.safeAreas.push_back(guide);
    }
}

/// The relations of the tree apart from the constraints: fixed frames, stays, intrinsic
/// sizes and safe-area insets.
void structuralRelations(View& root, System& system, std::vector<Relation>& required, std::vector<Relation>& optional) {
    for (LayoutItem* item : system.items) {
        View* v = item->owningView();
        int b = item->layoutVariableBase;
        if (v != item) {
            auto* guide = static_cast<LayoutGuide*>(item);
            // Guides of other kinds get no structural relations; constraints alone place them.
            if (guide->kind() != LayoutGuide::Kind::safeArea) continue;
            int o = v->layoutVariableBase;
            EdgeInsets in = guide->solvedInsets;
            // The guide is its owner shrunk by the insets: with 20 on the left and right of an
            // owner 390 wide, it starts 20 further in and is 350 wide.
            required.push_back(fixed(b + kLeft, o + kLeft, in.left, kRequired));
            required.push_back(fixed(b + kTop, o + kTop, in.top, kRequired));
            required.push_back(fixed(b + kWidth, o + kWidth, -(in.left + in.right), kRequired));
            required.push_back(fixed(b + kHeight, o + kHeight, -(in.top + in.bottom), kRequired));
            continue;
        }
        Rect bounds = v->bounds();
        Point c = v->center();
        // Position and size are rebuilt from centre and bounds, so the view's transform plays no
        // part.
        double x = c.x - bounds.width() / 2, y = c.y - bounds.height() / 2;
        // The root is pinned to its own bounds, origin included, which makes its bounds space the
        // coordinate space of the whole system.
        if (v == &root) {
            required.push_back(fixed(b + kLeft, -1, bounds.minX(), kRequired));
            required.push_back(fixed(b + kTop, -1, bounds.minY(), kRequired));
            required.push_back(fixed(b + kWidth, -1, bounds.width(), kRequired));
            required.push_back(fixed(b + kHeight, -1, bounds.height(), kRequired));
            continue;
        }
        View* parent = v->superview();
        // The parent has a valid base because selectItems pulled in the whole superview chain.
        int p = parent->layoutVariableBase;
        Rect pb = parent->bounds();
        bool translates = v->translatesAutoresizingMaskIntoConstraints();
        // A translating view is nailed to its current frame; for the others the same four
        // relations are weak hints that settle whatever the constraints leave open.
        double strength = translates ? kRequired : kStayStrength;
        auto& target = translates ? required : optional;
        // Subtracting the parent's bounds origin turns a position in the parent's space into an
        // offset from its edge: x 120 in a parent whose bounds start at 100 gives 20.
        target.push_back(fixed(b + kLeft, p + kLeft, x - pb.minX(), strength));
        target.push_back(fixed(b + kTop, p + kTop, y - pb.minY(), strength));
        target.push_back(fixed(b + kWidth, -1, bounds.width(), strength));
        target.push_back(fixed(b + kHeight, -1, bounds.height(), strength));
        if (translates) continue;

        Size intrinsic;
        if (v->hasHeightForWidth()) {
            auto it = system.solvedWidth.find(v);
            // The first round measures with the current width, later ones with the width
            // applyFrames stored. The value used is recorded so that applyFrames can tell whether
            // it still holds.
            double width = it != system.solvedWidth.end() ? it->second : bounds.width();
            intrinsic = v->intrinsicContentSizeForWidth(width);
            system.solvedWidth[v] = width;
        } else {
            intrinsic = v->intrinsicContentSize();
        }
        const LayoutAxis axes[2] = {LayoutAxis::horizontal, LayoutAxis::vertical};
        const double sizes[2] = {intrinsic.width, intrinsic.height};
        for (int i = 0; i < 2; ++i) {
            // A negative size means the view has no intrinsic size along this axis.
            if (sizes[i] < 0) continue;
            int var = b + (i == 0 ? kWidth : kHeight);
            // Hugging and compression resistance are two one-sided limits around the same size.
            // For 80 at priorities 250 and 750, growing past 80 is resisted with strength 100 and
            // shrinking below it with 1,000,000.
            optional.push_back(bound(var, sizes[i], Relation::Kind::lessOrEqual,
                                     strengthFor(v->contentHuggingPriority(axes[i]))));
            optional.push_back(bound(var, sizes[i], Relation::Kind::greaterOrEqual,
                                     strengthFor(v->contentCompressionResistancePriority(axes[i]))));
        }
    }
}

/// Adds everything; a required constraint that contradicts the ones before it is reported
/// and the system is rebuilt without it.
void solveSystem(LinearSolver& solver, const std::vector<Relation>& structural,
                 const std::vector<LayoutConstraintPtr>& constraints, const std::vector<Relation>& optional,
                 bool report) {
    // Each restart adds one index here and skips it from then on, so the loop ends after at most
    // one round per constraint plus a final one.
    std::set<std::size_t> broken;
    for (;;) {
        solver.reset();
        bool ok = true;
        // Structural relations go in first, so in a conflict it is the constraint that gives way.
        // Among constraints the earlier wins: after a required width == 100, a required width ==
        // 120 is the one broken.
        for (const auto& r : structural) solver.add(r);
        for (std::size_t i = 0; i < constraints.size() && ok; ++i) {
            if (broken.count(i)) continue;
            if (constraints[i]->priority() < layoutPriority::required) continue;
            if (!solver.add(relationFor(*constraints[i]))) {
                broken.insert(i);
                if (report) {
                    reportLayoutIssue({LayoutIssue::Kind::unsatisfiable, constraints[i],
                                       "unable to satisfy " + constraints[i]->description() + "; breaking it"});
                }
                ok = false;
            }
        }
        if (!ok) continue;
        // Optional relations are added once the required set stands, so they can't cause a
        // required constraint to be dropped.
        for (const auto& c : constraints)
            if (c->priority() < layoutPriority::required) solver.add(relationFor(*c));
        for (const auto& r : optional) solver.add(r);
        return;
    }
}

// Writes solved frames to the views that take them from layout, and returns true when a
// height-for-width view ended up with a width other than the one it was measured with.
bool applyFrames(View& root, System& system, const LinearSolver& solver) {
    bool widthsChanged = false;
    for (View* v : system.views) {
        if (v == &root || v->layoutVariableBase < 0 || v->translatesAutoresizingMaskIntoConstraints()) continue;
        int b = v->layoutVariableBase, p = v->superview()->layoutVariableBase;
        // Reverses the offset used when the relations were built: solved lefts of 140 for the view
        // and 100 for its parent give 40 plus the parent's bounds origin.
        double left = solver.value(b + kLeft) - solver.value(p + kLeft) + v->superview()->bounds().minX();
        double top = solver.value(b + kTop) - solver.value(p + kTop) + v->superview()->bounds().minY();
        double width = solver.value(b + kWidth), height = solver.value(b + kHeight);
        v->applyLayoutFrame({left + width / 2, top + height / 2}, {width, height});
        if (v->hasHeightForWidth()) {
            auto it = system.solvedWidth.find(v);
            // The tolerance keeps rounding noise from forcing another round. A text measured at
            // 320 but solved at 300 is stored as 300 and measured again.
            if (it == system.solvedWidth.end() || std::abs(it->second - width) > 1e-6) {
                system.solvedWidth[v] = width;
                widthsChanged = true;
            }
        }
    }
    return widthsChanged;
}

// Must run after frames are applied to see insets that follow from them. It visits every collected
// guide without stopping at the first change, so all are current for the next round.
bool refreshSafeAreas(System& system) {
    bool changed = false;
    for (LayoutGuide* guide : system.safeAreas) {
        EdgeInsets now = guide->owningView()->safeAreaInsets();
        if (!(now == guide->solvedInsets)) {
            guide->solvedInsets = now;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

void solve(View& root) {
    System system;
    collect(root, system);
    selectItems(root, system);
    if (system.items.empty()) return;
    // Loads the current insets before the first round; the result is ignored because nothing has
    // been solved with them yet.
    refreshSafeAreas(system);
    LinearSolver solver;
    // Safe areas and wrapping text depend on the solved frames: solve again while they move.
    for (int iteration = 0; iteration < 4; ++iteration) {
        std::vector<Relation> structural, optional;
        structuralRelations(root, system, structural, optional);
        // Conflicts are reported in the first round alone, so a constraint broken in each round
        // isn't announced repeatedly.
        solveSystem(solver, structural, system.constraints, optional, iteration == 0);
        bool widths = applyFrames(root, system, solver);
        bool insets = refreshSafeAreas(system);
        // If inputs still move after the fourth round, the frames applied last stay in place.
        if (!widths && !insets) break;
    }
    // The numbers mean something during this solve alone, so they are cleared on views and guides
    // alike.
    for (LayoutItem* item : system.items) item->layoutVariableBase = -1;
}

}  // namespace zuvo::ui::layout
