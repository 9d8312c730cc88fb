#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace zuvo::bench {

/// Adds the median and the 95th percentile of per-frame times (milliseconds) as counters.
inline void reportFrameTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

/// Runs `body` once per iteration, timing each run as one frame.
template <class F>
void timedFrames(benchmark::State& state, F&& body) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(4096);
    for (auto _ : state) {
        auto start = Clock::now();
        body();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    reportFrameTimes(state, ms);
}

}  // namespace zuvo::bench
