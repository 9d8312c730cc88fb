/*
 * Solves a growing set of linear relations with the simplex method. Adding a relation turns it
 * into a row over the current nonbasic symbols, picks a symbol to solve that row for, substitutes
 * the result everywhere and then pivots until the weighted errors of the optional relations are as
 * small as they get. Nonbasic symbols count as zero, so a variable's value is simply the constant
 * of its row. A failed add can leave rows and objective half changed, so the solver has to be
 * reset before further use.
 */
#include "Platform/UI/Layout/LinearSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace zuvo::ui::layout {
namespace {

// Coefficients smaller than this are dropped, so that rounding residue is not kept as a cell and
// later divided by.
constexpr double kEpsilon = 1.0e-8;
bool nearZero(double v) { return std::abs(v) < kEpsilon; }

// One unknown of the tableau. External symbols stand for the caller's variables and may take
// either sign; slack and error symbols must stay at or above zero; dummies mark required
// equalities and are not allowed to enter the basis. Ordering and equality use the id alone, so an
// id must not be reused with another type.
struct Symbol {
    enum class Type : std::uint8_t { invalid, external, slack, error, dummy };
    std::uint32_t id = 0;
    Type type = Type::invalid;

    bool valid() const { return type != Type::invalid; }
    bool operator<(const Symbol& o) const { return id < o.id; }
    bool operator==(const Symbol& o) const { return id == o.id; }
};

/// basic = constant + sum(cells).
struct Row {
    double constant = 0;
    std::vector<std::pair<Symbol, double>> cells;  // sorted by symbol id

    // Returns the place where the symbol would be inserted when it is absent, so callers must
    // compare the symbol before using the cell.
    auto find(Symbol s) {
        return std::lower_bound(cells.begin(), cells.end(), s,
                                [](const auto& cell, Symbol sym) { return cell.first < sym; });
    }
    double coefficientFor(Symbol s) const {
        auto it = std::lower_bound(cells.begin(), cells.end(), s,
                                   [](const auto& cell, Symbol sym) { return cell.first < sym; });
        return it != cells.end() && it->first == s ? it->second : 0.0;
    }
    // Merges into an existing cell and drops it when the sum cancels: adding -2x to a row holding
    // 2x removes x. A row thus has at most one cell per symbol.
    void insert(Symbol s, double coefficient) {
        auto it = find(s);
        if (it != cells.end() && it->first == s) {
            it->second += coefficient;
            if (nearZero(it->second)) cells.erase(it);
        } else if (!nearZero(coefficient)) {
            cells.insert(it, {s, coefficient});
        }
    }
    // Adds a multiple of another row. The other row must not be this one, since inserting changes
    // the cells being walked.
    void insert(const Row& other, double coefficient) {
        constant += other.constant * coefficient;
        for (const auto& [s, c] : other.cells) insert(s, c * coefficient);
    }
    void remove(Symbol s) {
        auto it = find(s);
        if (it != cells.end() && it->first == s) cells.erase(it);
    }
    void reverseSign() {
        constant = -constant;
        for (auto& cell : cells) cell.second = -cell.second;
    }
    /// Solves `0 = row` for `s`, making the row `s = ...`.
    void solveFor(Symbol s) {
        // The symbol must be in the row, as the found cell is used unchecked. For example, 0 = -10
        // + 2x + s has the factor -1/2 and becomes x = 5 - 0.5s.
        auto it = find(s);
        double coefficient = -1.0 / it->second;
        cells.erase(it);
        constant *= coefficient;
        for (auto& cell : cells) cell.second *= coefficient;
    }
    /// Makes the row, currently `lhs = ...`, into `rhs = ...`.
    void solveFor(Symbol lhs, Symbol rhs) {
        // Moving the old subject to the right-hand side gives 0 = row - lhs, which can then be
        // solved for the new one: s = 4 - 2x becomes x = 2 - 0.5s.
        insert(lhs, -1.0);
        solveFor(rhs);
    }
    void substitute(Symbol s, const Row& row) {
        auto it = find(s);
        if (it == cells.end() || !(it->first == s)) return;
        double coefficient = it->second;
        // The cell goes before the row is added in its place; otherwise the symbol would remain
        // beside its own replacement.
        cells.erase(it);
        insert(row, coefficient);
    }
};

}  // namespace

// Holds the tableau. Each key of `rows` is a basic symbol, and basic symbols are kept out of the
// cells of rows and objective; substitution after each pivot preserves this. `artificial` is set
// only while a temporary objective is being minimised.
struct LinearSolver::Impl {
    std::uint32_t nextId = 1;
    std::map<Symbol, Row> rows;
    std::unordered_map<int, Symbol> variables;
    Row objective;
    std::unique_ptr<Row> artificial;
    std::vector<Symbol> infeasible;

    Symbol make(Symbol::Type type) { return Symbol{nextId++, type}; }

    Symbol symbolFor(int variable) {
        auto it = variables.find(variable);
        if (it != variables.end()) return it->second;
        Symbol s = make(Symbol::Type::external);
        variables.emplace(variable, s);
        return s;
    }

    // The symbols a relation brought in, kept so that chooseSubject can fall back on them. `other`
    // stays invalid for a required relation, which has no error symbol.
    struct Tag {
        Symbol marker, other;
    };

    // Writes the relation as 0 = row. Variables that are already basic are replaced by their rows,
    // so the new row mentions only nonbasic symbols.
    Row createRow(const Relation& relation, Tag& tag) {
        Row row;
        row.constant = relation.constant;
        for (const auto& term : relation.terms) {
            if (nearZero(term.coefficient)) continue;
            Symbol s = symbolFor(term.variable);
            auto basic = rows.find(s);
            if (basic != rows.end()) row.insert(basic->second, term.coefficient);
            else row.insert(s, term.coefficient);
        }
        // A required relation gets no error symbol, so nothing can absorb a violation of it.
        bool required = relation.strength >= kRequired;
        switch (relation.kind) {
        case Relation::Kind::lessOrEqual:
        case Relation::Kind::greaterOrEqual: {
            // expr <= 0 becomes expr + slack = 0 with slack >= 0; expr >= 0 the reverse.
            double coefficient = relation.kind == Relation::Kind::lessOrEqual ? 1.0 : -1.0;
            Symbol slack = make(Symbol::Type::slack);
            tag.marker = slack;
            row.insert(slack, coefficient);
            if (!required) {
                Symbol error = make(Symbol::Type::error);
                tag.other = error;
                // The error offsets the slack's direction. For an optional x - 10 <= 0 with x at
                // 15, the error becomes 5 and costs 5 times the strength.
                row.insert(error, -coefficient);
                objective.insert(error, relation.strength);
            }
            break;
        }
        case Relation::Kind::equal:
            if (!required) {
                Symbol plus = make(Symbol::Type::error), minus = make(Symbol::Type::error);
                tag.marker = plus;
                tag.other = minus;
                // The two errors take up the deviation on either side: for x - 10 = 0, x at 13
                // makes `plus` 3 and x at 6 makes `minus` 4.
                row.insert(plus, -1.0);
                row.insert(minus, 1.0);
                objective.insert(plus, relation.strength);
                objective.insert(minus, relation.strength);
            } else {
                Symbol dummy = make(Symbol::Type::dummy);
                tag.marker = dummy;
                row.insert(dummy, 1.0);
            }
            break;
        }
        // Negating 0 = row keeps its meaning. A constant at or above zero is what lets
        // chooseSubject and the artificial variable start from a permitted value.
        if (row.constant < 0) row.reverseSign();
        return row;
    }

    // Prefers an external symbol because its value may have either sign. Failing that, a new slack
    // or error works only with a negative coefficient: 0 = 6 - s gives s = 6, while 0 = 6 + s
    // would give -6. An invalid result means that neither was found.
    static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (const auto& [s, c] : row.cells)
            if (s.type == Symbol::Type::external) return s;
        auto pivotable = [](Symbol s) { return s.type == Symbol::Type::slack || s.type == Symbol::Type::error; };
        if (pivotable(tag.marker) && row.coefficientFor(tag.marker) < 0) return tag.marker;
        if (tag.other.valid() && pivotable(tag.other) && row.coefficientFor(tag.other) < 0) return tag.other;
        return {};
    }

    static bool allDummies(const Row& row) {
        return std::all_of(row.cells.begin(), row.cells.end(),
                           [](const auto& cell) { return cell.first.type == Symbol::Type::dummy; });
    }

    // Removes a symbol that is becoming basic from the rows, the objective and the temporary
    // objective, if there is one. Since optimize works on a reference to one of these objectives,
    // its target is updated here too.
    void substitute(Symbol s, const Row& row) {
        for (auto& [basic, r] : rows) {
            r.substitute(s, row);
            if (basic.type != Symbol::Type::external && r.constant < 0) infeasible.push_back(basic);
        }
        objective.substitute(s, row);
        if (artificial) artificial->substitute(s, row);
    }

    // A negative coefficient means that raising the symbol from zero lowers the objective; no such
    // symbol means the optimum is reached. Taking the lowest id, as leavingRow does on ties,
    // follows Bland's rule against cycling.
    static Symbol enteringSymbol(const Row& objective) {
        for (const auto& [s, c] : objective.cells)
            if (s.type != Symbol::Type::dummy && c < 0) return s;
        return {};
    }

    // Finds the row that first hits zero as the entering symbol grows. With s1 = 6 - 2e and s2 = 4
    // - e the limits are 3 and 4, so s1 leaves. Rows of external symbols set no limit because they
    // may go negative.
    std::map<Symbol, Row>::iterator leavingRow(Symbol entering) {
        double ratio = std::numeric_limits<double>::max();
        auto found = rows.end();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it->first.type == Symbol::Type::external) continue;
            double c = it->second.coefficientFor(entering);
            if (c < 0) {
                double r = -it->second.constant / c;
                if (r < ratio) {
                    ratio = r;
                    found = it;
                }
            }
        }
        return found;
    }

    bool optimize(Row& target) {
        for (int guard = 0; guard < 100000; ++guard) {
            Symbol entering = enteringSymbol(target);
            if (!entering.valid()) return true;
            auto it = leavingRow(entering);
            if (it == rows.end()) return false;  // unbounded objective
            Symbol leaving = it->first;
            Row row = std::move(it->second);
            // The old row must be gone before the substitution, because its subject turns nonbasic
            // and the row returns under the entering symbol.
            rows.erase(it);
            row.solveFor(leaving, entering);
            substitute(entering, row);
            rows[entering] = std::move(row);
        }
        // Running out of pivots is reported like a failure, which add passes on to its caller.
        return false;
    }

    static Symbol anyPivotable(const Row& row) {
        for (const auto& [s, c] : row.cells)
            if (s.type == Symbol::Type::slack || s.type == Symbol::Type::error) return s;
        return {};
    }

    // Used when no symbol of the row can be its subject. A temporary variable is made equal to the
    // row and minimised: if it reaches zero, the relation can hold together with the earlier ones;
    // if it stays above zero, it cannot.
    bool addWithArtificialVariable(const Row& row) {
        Symbol art = make(Symbol::Type::slack);
        rows[art] = row;
        artificial = std::make_unique<Row>(row);
        if (!optimize(*artificial)) return false;
        bool success = nearZero(artificial->constant);
        artificial.reset();
        // The temporary variable may still be basic, so it is pivoted out against a slack or error
        // before it is forgotten.
        auto it = rows.find(art);
        if (it != rows.end()) {
            Row basic = std::move(it->second);
            rows.erase(it);
            if (basic.cells.empty()) return success;
            Symbol entering = anyPivotable(basic);
            if (!entering.valid()) return false;
            basic.solveFor(art, entering);
            substitute(entering, basic);
            rows[entering] = std::move(basic);
        }
        // Nonbasic now and fixed at zero, the temporary variable can be struck out without
        // changing a value.
        for (auto& [s, r] : rows) r.remove(art);
        objective.remove(art);
        return success;
    }

    bool add(const Relation& relation) {
        Tag tag;
        Row row = createRow(relation, tag);
        Symbol subject = chooseSubject(row, tag);
        if (!subject.valid() && allDummies(row)) {
            // With dummies alone left, earlier required equalities already fix the expression.
            // Adding x = 7 after x = 5 leaves a constant of 2 and fails; repeating x = 5 leaves 0
            // and is accepted as redundant.
            if (!nearZero(row.constant)) return false;
            subject = tag.marker;
        }
        if (!subject.valid()) {
            if (!addWithArtificialVariable(row)) return false;
        } else {
            row.solveFor(subject);
            substitute(subject, row);
            rows[subject] = std::move(row);
        }
        infeasible.clear();
        // The new row may have made the objective improvable, so optional relations are weighed
        // afresh after each addition.
        return optimize(objective);
    }
};

LinearSolver::LinearSolver() : impl_(std::make_unique<Impl>()) {}
LinearSolver::~LinearSolver() = default;

bool LinearSolver::add(const Relation& relation) { return impl_->add(relation); }

double LinearSolver::value(int variable) const {
    auto it = impl_->variables.find(variable);
    if (it == impl_->variables.end()) return 0;
    auto row = impl_->rows.find(it->second);
    // A known variable without a row of its own is nonbasic and therefore zero.
    return row == impl_->rows.end() ? 0 : row->second.constant;
}

void LinearSolver::reset() { impl_ = std::make_unique<Impl>(); }

}  // namespace zuvo::ui::layout
