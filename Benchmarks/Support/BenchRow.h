#pragma once

// One compared row of a benchmark in the machine-readable form the report of all benchmarks
// collects: a line "BENCH-ROW {json}" beside the benchmark's own output.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace zuvo::bench {

/// subject / baseline against a goal on that ratio ("< 1.00", "<= 1.15", ">= 20.00").
struct BenchRow {
    std::string bench;         // the benchmark's name
    std::string row;           // what is measured
    double subject = 0;
    std::string baselineName;  // e.g. "mpv"
    double baseline = 0;
    std::string unit;          // e.g. "s"
    double goalRatio = 1;
    bool lowerIsBetter = true;
    bool goalInclusive = false;

    double ratio() const { return baseline != 0 ? subject / baseline : 0; }
    bool holds() const {
        if (baseline == 0 || subject == 0) return false;
        const double r = ratio();
        if (lowerIsBetter) return goalInclusive ? r <= goalRatio : r < goalRatio;
        return goalInclusive ? r >= goalRatio : r > goalRatio;
    }
    std::string goal() const {
        char text[32];
        std::snprintf(text, sizeof text, "%s%s %.2f", lowerIsBetter ? "<" : ">", goalInclusive ? "=" : "", goalRatio);
        return text;
    }
};

inline void printBenchRow(const BenchRow& row) {
    const nlohmann::json line = {{"bench", row.bench},       {"row", row.row},
                                 {"subject", row.subject},   {"baseline_name", row.baselineName},
                                 {"baseline", row.baseline}, {"unit", row.unit},
                                 {"ratio", row.ratio()},     {"goal", row.goal()},
                                 {"holds", row.holds()}};
    std::printf("BENCH-ROW %s\n", line.dump().c_str());
    std::fflush(stdout);
}

}  // namespace zuvo::bench
