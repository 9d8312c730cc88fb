#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::bench {

/// Prints Google Benchmark's table, then the ratio of each named pair of benchmarks measured
/// in the same run (subject time / baseline time, per iteration, or of a chosen counter).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string label;
        std::string subject;
        std::string baseline;
        std::string counter;  // empty: real time per iteration; else compare this counter
        bool higherIsBetter = false;
    };

    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<Pair> pairs_;
    std::map<std::string, Run> runs_;
};

/// Runs the registered benchmarks with the reporter and prints the ratios.
int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs);

}  // namespace zuvo::bench
