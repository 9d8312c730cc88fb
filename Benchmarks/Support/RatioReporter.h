#pragma once

#include "BenchRow.h"

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::bench {

/// What a pair of benchmarks must show: a bound on the ratio subject / baseline, or on the
/// subject's own value (a frame budget in milliseconds, say).
struct Goal {
    enum class Compare { atMost, below, atLeast };
    Compare compare = Compare::atMost;
    double bound = 1;
    bool onSubject = false;

    static Goal ratioAtMost(double bound) { return {Compare::atMost, bound, false}; }
    static Goal ratioAtLeast(double bound) { return {Compare::atLeast, bound, false}; }
    static Goal subjectBelow(double bound) { return {Compare::below, bound, true}; }
};

/// Prints Google Benchmark's table, then the ratio of each named pair of benchmarks measured
/// in the same run (subject / baseline, per iteration, or of a chosen counter). A pair with a
/// goal is also printed as a BENCH-ROW line for the table of all benchmarks.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string label;
        std::string subject;
        std::string baseline;          // empty: nothing to compare with (a goal on the subject)
        std::string counter;           // empty: real time per iteration; else compare this counter
        bool higherIsBetter = false;   // over times: the ratio compares rates (baseline / subject)
        std::optional<Goal> goal;
        std::string baselineName;      // for the row; empty: the baseline benchmark's name
        std::string baselineCounter;   // empty: `counter`
        std::string unit;              // of a counter or rate; a time is in its benchmark's unit
        double scale = 1;              // counter value * scale is in `unit`
        /// For a higher-is-better pair over times: the work of one iteration in `unit` seconds,
        /// so that the row compares rates (perIteration / seconds per iteration).
        double perIteration = 0;
    };

    /// Colours only on a terminal, so that logs stay plain text.
    RatioReporter(std::string bench, std::vector<Pair> pairs);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    /// The subject and baseline values of `pair` in the row's unit; not measured when either
    /// run (or counter) is missing or failed.
    BenchRow measure(const Pair& pair) const;
    std::optional<double> value(const Pair& pair, const std::string& run, const std::string& counter,
                                std::string* unit) const;

    std::string bench_;
    std::vector<Pair> pairs_;
    std::map<std::string, Run> runs_;
};

/// Runs the registered benchmarks with the reporter and prints the ratios; the benchmark's name
/// in the rows is the program's.
int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs);

}  // namespace zuvo::bench
