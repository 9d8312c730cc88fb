#include "RatioReporter.h"

#include <cstdio>

namespace zuvo::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
        // With repetitions, keep the median aggregate; otherwise the single run.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
        runs_[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] = run;
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (same run):\n");
    for (const auto& pair : pairs_) {
        auto subject = runs_.find(pair.subject);
        auto baseline = runs_.find(pair.baseline);
        if (subject == runs_.end() || baseline == runs_.end()) {
            std::printf("  %-52s  (not measured)\n", pair.label.c_str());
            continue;
        }
        double s, b;
        if (pair.counter.empty()) {
            s = subject->second.GetAdjustedRealTime();
            b = baseline->second.GetAdjustedRealTime();
        } else {
            s = subject->second.counters.at(pair.counter).value;
            b = baseline->second.counters.at(pair.counter).value;
        }
        // A "higher is better" pair over times compares rates: baseline time / subject time.
        bool invert = pair.higherIsBetter && pair.counter.empty();
        double ratio = invert ? (s != 0 ? b / s : 0) : (b != 0 ? s / b : 0);
        std::printf("  %-52s  %6.2fx %s\n", pair.label.c_str(), ratio,
                    pair.higherIsBetter ? "(higher is better)" : "(lower is better)");
    }
    std::fflush(stdout);
}

int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace zuvo::bench
