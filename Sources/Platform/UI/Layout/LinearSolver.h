#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zuvo::ui::layout {

/// One linear relation over solver variables: sum(coefficient * variable) + constant
/// (relation) 0, with a strength. Strengths at or above `kRequired` must hold; weaker ones are
/// met as far as the required ones allow, stronger before weaker (weighted).
struct Relation {
    enum class Kind { equal, lessOrEqual, greaterOrEqual };
    struct Term {
        int variable;
        double coefficient;
    };
    std::vector<Term> terms;
    double constant = 0;
    Kind kind = Kind::equal;
    double strength = 0;
};

inline constexpr double kRequired = 1.0e12;

/// An incremental simplex solver for systems of linear equalities and inequalities with
/// required and weighted optional relations (the Cassowary method). Variables are dense
/// integer indices chosen by the caller.
class LinearSolver {
public:
    LinearSolver();
    ~LinearSolver();
    LinearSolver(const LinearSolver&) = delete;
    LinearSolver& operator=(const LinearSolver&) = delete;

    /// Adds a relation. Returns false, leaving the solver unusable until `reset()`, when a
    /// required relation contradicts the required relations added before it.
    bool add(const Relation& relation);

    /// The value of a variable in the current solution (0 for one never mentioned).
    double value(int variable) const;

    void reset();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zuvo::ui::layout
