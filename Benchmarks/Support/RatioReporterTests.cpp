// The rows the reporter prints for the table of all benchmarks: values, units, ratios and goals
// from runs made up here, so every case is exact.
#include "RatioReporter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using zuvo::bench::Goal;
using Pair = zuvo::bench::RatioReporter::Pair;
using BenchRun = benchmark::BenchmarkReporter::Run;

/// A run of `name` whose real time per iteration is `perIteration` in `unit`.
BenchRun run(const std::string& name, double perIteration, benchmark::TimeUnit unit = benchmark::kMillisecond) {
    BenchRun r;
    r.run_name.function_name = name;
    r.iterations = 10;
    r.time_unit = unit;
    // The reporter turns accumulated seconds back into time per iteration by multiplying by the
    // unit and dividing by the iterations. For 3 ns this stores 3 * 10 / 1e9 = 3e-8 s, which reads
    // back as 3.
    r.real_accumulated_time = perIteration * 10 / benchmark::GetTimeUnitMultiplier(unit);
    r.cpu_accumulated_time = r.real_accumulated_time;
    return r;
}

BenchRun withCounters(BenchRun r, std::map<std::string, double> counters) {
    // A Counter without flags is reported as given, not divided by time or iterations.
    for (auto& [name, value] : counters) r.counters[name] = benchmark::Counter(value);
    return r;
}

/// The BENCH-ROW lines the reporter prints for `pairs` over `runs`.
std::vector<nlohmann::json> rows(std::vector<Pair> pairs, std::vector<BenchRun> runs) {
    zuvo::bench::RatioReporter reporter("SomeBenchmark", std::move(pairs));
    std::ostringstream table;
    // The console table goes to this stream, which leaves only the reporter's own printf output in
    // the captured stdout.
    reporter.SetOutputStream(&table);
    reporter.SetErrorStream(&table);
    // Capture has to begin before Finalize, which prints the rows, and ends when the text is
    // fetched below.
    testing::internal::CaptureStdout();
    reporter.ReportRuns(runs);
    reporter.Finalize();
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::vector<nlohmann::json> result;
    // Finalize also prints the ratio table, so lines without the prefix are skipped; the prefix is
    // ten characters long and JSON follows it.
    for (std::string line; std::getline(out, line);)
        if (line.rfind("BENCH-ROW ", 0) == 0) result.push_back(nlohmann::json::parse(line.substr(10)));
    return result;
}

// Covers the three sources of a value: plain times, two counters of one run, and rates worked out
// from perIteration.
TEST(RatioReporterRows, TimesCountersAndRatesWithTheirGoals) {
    auto printed = rows(
        {{.label = "send", .subject = "Send", .baseline = "Loop", .goal = Goal::ratioAtMost(2), .baselineName = "loop"},
         {.label = "start", .subject = "Start", .baseline = "Start", .counter = "layer_ms", .goal = Goal::ratioAtMost(1.05),
          .baselineName = "bare", .baselineCounter = "bare_ms", .unit = "ms"},
         {.label = "parse", .subject = "Kit", .baseline = "Floor", .higherIsBetter = true, .goal = Goal::ratioAtLeast(0.25),
          .baselineName = "floor", .unit = "MB/s", .perIteration = 5}},
        {run("Send", 3, benchmark::kNanosecond), run("Loop", 2, benchmark::kNanosecond),
         withCounters(run("Start", 120), {{"layer_ms", 110}, {"bare_ms", 100}}), run("Kit", 10), run("Floor", 2)});
    // Each pair has a goal, so each gives a row, in the order of the pairs. Stopping here on a
    // wrong count keeps the indexing below in range.
    ASSERT_EQ(printed.size(), 3u);

    EXPECT_EQ(printed[0]["bench"], "SomeBenchmark");
    EXPECT_EQ(printed[0]["row"], "send");
    EXPECT_DOUBLE_EQ(printed[0]["subject"].get<double>(), 3);
    EXPECT_EQ(printed[0]["baseline_name"], "loop");
    EXPECT_DOUBLE_EQ(printed[0]["baseline"].get<double>(), 2);
    // This pair names no unit, so it comes from the subject's run.
    EXPECT_EQ(printed[0]["unit"], "ns");
    EXPECT_DOUBLE_EQ(printed[0]["ratio"].get<double>(), 1.5);
    EXPECT_EQ(printed[0]["goal"], "<= 2");
    EXPECT_EQ(printed[0]["holds"], true);

    // Counters, not the iteration time; 1.1 misses a bound of 1.05.
    EXPECT_DOUBLE_EQ(printed[1]["subject"].get<double>(), 110);
    EXPECT_DOUBLE_EQ(printed[1]["baseline"].get<double>(), 100);
    // Counters have no unit of their own; this is the pair's.
    EXPECT_EQ(printed[1]["unit"], "ms");
    EXPECT_NEAR(printed[1]["ratio"].get<double>(), 1.1, 1e-12);
    EXPECT_EQ(printed[1]["goal"], "<= 1.05");
    EXPECT_EQ(printed[1]["holds"], false);

    // 5 MB in 10 ms against 5 MB in 2 ms: rates, so the ratio reads higher-is-better.
    EXPECT_DOUBLE_EQ(printed[2]["subject"].get<double>(), 500);
    EXPECT_DOUBLE_EQ(printed[2]["baseline"].get<double>(), 2500);
    EXPECT_EQ(printed[2]["unit"], "MB/s");
    // 500 / 2500 falls short of the required quarter, so the goal fails.
    EXPECT_DOUBLE_EQ(printed[2]["ratio"].get<double>(), 0.2);
    EXPECT_EQ(printed[2]["goal"], ">= 0.25");
    EXPECT_EQ(printed[2]["holds"], false);
}

// Both pairs share one budget on the subject; the second also has a baseline, to show that its
// ratio is reported without being judged.
TEST(RatioReporterRows, AGoalOnTheSubjectNeedsNoBaseline) {
    const Goal budget = Goal::subjectBelow(4);
    auto printed = rows({{.label = "layout", .subject = "Layout", .counter = "median_ms", .goal = budget, .unit = "ms"},
                         {.label = "cold", .subject = "Cold", .baseline = "Video", .counter = "median_ms", .goal = budget,
                          .baselineName = "video alone", .unit = "ms"}},
                        {withCounters(run("Layout", 1), {{"median_ms", 3.5}}), withCounters(run("Cold", 1), {{"median_ms", 4}}),
                         withCounters(run("Video", 1), {{"median_ms", 1}})});
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0]["baseline_name"], "none");
    // Null rather than 0, so an absent baseline cannot pass for a measured one.
    EXPECT_TRUE(printed[0]["baseline"].is_null());
    EXPECT_TRUE(printed[0]["ratio"].is_null());
    EXPECT_EQ(printed[0]["goal"], "< 4 ms");
    EXPECT_EQ(printed[0]["holds"], true);
    // The bound is strict, and the ratio does not decide it.
    EXPECT_DOUBLE_EQ(printed[1]["ratio"].get<double>(), 4);
    EXPECT_EQ(printed[1]["holds"], false);
}

TEST(RatioReporterRows, WhatTheRunDidNotProduceIsNotMeasuredAndDoesNotHold) {
    BenchRun failed = run("Seek", 1);
    // ReportRuns stores this run like the others, with a usable time of 1 ms; the flag alone makes
    // value refuse it.
    failed.error_occurred = true;
    // Gap has the baseline's counter but not the subject's, and no run is called Other.
    auto printed = rows({{.label = "failed run", .subject = "Seek", .baseline = "Bare", .goal = Goal::ratioAtMost(1.15)},
                         {.label = "missing counter", .subject = "Gap", .baseline = "Gap", .counter = "gap_max_ms",
                          .goal = Goal::ratioAtMost(1), .baselineCounter = "frame_ms", .unit = "ms"},
                         {.label = "never run", .subject = "Other", .goal = Goal::subjectBelow(300), .unit = "ms"},
                         {.label = "no goal", .subject = "Bare", .baseline = "Bare"}},
                        {failed, run("Bare", 1), withCounters(run("Gap", 1), {{"frame_ms", 40}})});
    ASSERT_EQ(printed.size(), 3u);  // a pair without a goal prints no row
    for (const auto& row : printed) {
        SCOPED_TRACE(row.dump());
        EXPECT_TRUE(row["subject"].is_null());
        EXPECT_TRUE(row["ratio"].is_null());
        // measure leaves 0 in an unmeasured subject, and 0 would meet a goal such as "< 300", so
        // holding must depend on the measurement too.
        EXPECT_EQ(row["holds"], false);
    }
    EXPECT_EQ(printed[0]["baseline_name"], "Bare");  // the baseline benchmark's name by default
}

}  // namespace
