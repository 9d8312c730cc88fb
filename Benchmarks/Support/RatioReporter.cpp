/*
 * Collects benchmark runs as they finish, then compares named pairs of them and judges each pair's
 * goal once all runs are in. ReportRuns files the runs in a map by name; Finalize takes each pair
 * through measure, which looks up both sides with value and applies the goal. The console table
 * goes through the base class and its stream, while the ratios and BENCH-ROW lines go straight to
 * stdout, so the two can be captured apart.
 */
#include "RatioReporter.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace zuvo::bench {

namespace {

// A bound on the subject carries the unit, as in "< 4 ms"; a ratio has none, as in "<= 1.05".
std::string goalText(const Goal& goal, const std::string& unit) {
    const char* op = goal.compare == Goal::Compare::atMost ? "<=" : goal.compare == Goal::Compare::below ? "<" : ">=";
    char bound[32];
    std::snprintf(bound, sizeof bound, "%g", goal.bound);
    return std::string(op) + " " + bound + (goal.onSubject && !unit.empty() ? " " + unit : "");
}

// Call this once row.unit is final, since the goal's text is built from it.
void applyGoal(BenchRow& row, const Goal& goal) {
    row.goal = goalText(goal, row.unit);
    row.lowerIsBetter = goal.compare != Goal::Compare::atLeast;
    row.goalRatio = goal.bound;
    row.goalInclusive = goal.compare != Goal::Compare::below;
    row.goalOnSubject = goal.onSubject;
}

}  // namespace

RatioReporter::RatioReporter(std::string bench, std::vector<Pair> pairs)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      bench_(std::move(bench)),
      pairs_(std::move(pairs)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
        // With repetitions, keep the median aggregate; otherwise the single run.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
        // A later run under the same key replaces the earlier one. The key leaves out name parts
        // such as a fixed iteration count, so pairs name only function and arguments, as in
        // "Kit/INPUT".
        runs_[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] = run;
    }
}

// Writes `unit` only for a plain time; for a counter or a rate the caller's unit stays.
std::optional<double> RatioReporter::value(const Pair& pair, const std::string& name, const std::string& counter,
                                           std::string* unit) const {
    auto run = runs_.find(name);
    if (run == runs_.end() || run->second.error_occurred) return std::nullopt;
    if (!counter.empty()) {
        auto found = run->second.counters.find(counter);
        if (found == run->second.counters.end()) return std::nullopt;
        return found->second.value * pair.scale;
    }
    const double time = run->second.GetAdjustedRealTime();
    if (pair.higherIsBetter && pair.perIteration > 0) {
        // The multiplier is units per second: 10 ms / 1000 is 0.01 s, and 5 MB per iteration then
        // gives 500 MB/s.
        const double seconds = time / benchmark::GetTimeUnitMultiplier(run->second.time_unit);
        if (seconds <= 0) return std::nullopt;
        return pair.perIteration / seconds;
    }
    *unit = benchmark::GetTimeUnitString(run->second.time_unit);
    return time;
}

BenchRow RatioReporter::measure(const Pair& pair) const {
    BenchRow row;
    row.bench = bench_;
    row.row = pair.label;
    row.unit = pair.unit;
    auto subject = value(pair, pair.subject, pair.counter, &row.unit);
    row.measured = subject.has_value();
    row.subject = subject.value_or(0);
    if (!pair.baseline.empty()) {
        row.baselineName = pair.baselineName.empty() ? pair.baseline : pair.baselineName;
        std::string unused;
        auto baseline = value(pair, pair.baseline, pair.baselineCounter.empty() ? pair.counter : pair.baselineCounter, &unused);
        row.measured = row.measured && baseline.has_value();
        row.baseline = baseline.value_or(0);
    }
    if (pair.goal) applyGoal(row, *pair.goal);
    return row;
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (same run):\n");
    std::vector<BenchRow> rows;
    for (const auto& pair : pairs_) {
        BenchRow row = measure(pair);
        // Kept before the check below, so a pair with a goal still gets its row when nothing was
        // measured.
        if (pair.goal) rows.push_back(row);
        if (!row.measured) {
            std::printf("  %-52s  (not measured)\n", pair.label.c_str());
            continue;
        }
        if (!row.hasBaseline()) {
            std::printf("  %-52s  %8.3g %s  goal %s: %s\n", pair.label.c_str(), row.subject, row.unit.c_str(),
                        row.goal.c_str(), row.holds() ? "holds" : "NOT MET");
            continue;
        }
        // A "higher is better" pair over times compares rates: baseline time / subject time.
        bool invert = pair.higherIsBetter && pair.counter.empty() && pair.perIteration <= 0;
        // A time of 2 ms against a baseline of 3 ms gives 1.50x. With perIteration set, both
        // values are rates already and need no inversion.
        double ratio = invert ? (row.subject != 0 ? row.baseline / row.subject : 0) : row.ratio();
        std::printf("  %-52s  %6.2fx %s", pair.label.c_str(), ratio,
                    pair.higherIsBetter ? "(higher is better)" : "(lower is better)");
        if (pair.goal) std::printf("  goal %s: %s", row.goal.c_str(), row.holds() ? "holds" : "NOT MET");
        std::printf("\n");
    }
    std::printf("\n");
    for (const auto& row : rows) printBenchRow(row);
    std::fflush(stdout);
}

int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
    std::string bench = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "benchmark";
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(bench), std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A missed goal shows only in the printed text; the exit code stays 0.
    return 0;
}

}  // namespace zuvo::bench
