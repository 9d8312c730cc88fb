#pragma once

// One compared row of a benchmark in the machine-readable form that scripts/run-benchmarks.sh
// collects into its table: a line "BENCH-ROW {json}" beside the benchmark's own output.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string>

namespace zuvo::bench {

struct BenchRow {
    std::string bench;          // the benchmark's name
    std::string row;            // what is measured
    double subject = 0;
    std::string baselineName;   // e.g. "mpv"; empty: nothing in the run to compare with
    double baseline = 0;
    std::string unit;           // of subject and baseline, e.g. "s"
    std::string goal;           // e.g. "< 1.00" or "<= 1.15" on the ratio subject / baseline
    bool lowerIsBetter = true;  // how `goal` reads
    double goalRatio = 1;       // the bound of `goal`
    bool goalInclusive = false;
    bool goalOnSubject = false;  // the bound is on `subject` itself (in `unit`), e.g. "< 4 ms"
    bool measured = true;        // false: the run produced no value (the row cannot hold)

    bool hasBaseline() const { return !baselineName.empty() && baseline != 0; }
    double ratio() const { return hasBaseline() ? subject / baseline : 0; }
    bool holds() const {
        if (!measured || !std::isfinite(subject)) return false;
        if (!goalOnSubject && !hasBaseline()) return false;
        const double value = goalOnSubject ? subject : ratio();
        if (lowerIsBetter) return goalInclusive ? value <= goalRatio : value < goalRatio;
        return goalInclusive ? value >= goalRatio : value > goalRatio;
    }
};

inline void printBenchRow(const BenchRow& row) {
    using nlohmann::json;
    const bool compared = row.measured && row.hasBaseline();
    const json line = {{"bench", row.bench},
                       {"row", row.row},
                       {"subject", row.measured ? json(row.subject) : json(nullptr)},
                       {"baseline_name", row.baselineName.empty() ? "none" : row.baselineName},
                       {"baseline", compared ? json(row.baseline) : json(nullptr)},
                       {"unit", row.unit},
                       {"ratio", compared ? json(row.ratio()) : json(nullptr)},
                       {"goal", row.goal},
                       {"holds", row.holds()}};
    std::printf("BENCH-ROW %s\n", line.dump().c_str());
    std::fflush(stdout);
}

}  // namespace zuvo::bench
