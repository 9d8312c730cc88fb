#pragma once

// The timing protocol of the peer parsers' runners (../shared/bench/peers/runners), for the
// kit's own runners: the file read before any timing, a warm-up parse (its time and memory
// recorded, its result checked by the caller), then timed rounds of parse-and-drop batches.
// Knobs as the peers': BENCH_MIN_TIME, BENCH_MIN_ROUNDS, BENCH_MAX_ROUNDS, BENCH_MAX_TIME,
// BENCH_BATCH_MS.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuvo::bench {

inline long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline double envNumber(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value ? std::atof(value) : fallback;
}

inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// Times `parseAndDrop` in rounds after a warm-up of `firstMs`, and records rounds, batch,
/// median_ms and min_ms in `out`.
template <class Parse>
void timeRounds(nlohmann::json& out, double firstMs, Parse parseAndDrop) {
    using Clock = std::chrono::steady_clock;
    const double minTime = envNumber("BENCH_MIN_TIME", 2), maxTime = envNumber("BENCH_MAX_TIME", 30);
    const auto minRounds = static_cast<std::size_t>(envNumber("BENCH_MIN_ROUNDS", 5));
    const auto maxRounds = static_cast<std::size_t>(envNumber("BENCH_MAX_ROUNDS", 400));
    const long batch =
        std::max(1L, static_cast<long>(std::ceil(envNumber("BENCH_BATCH_MS", 20) / std::max(firstMs, 1e-3))));
    std::vector<double> samples;
    const auto begin = Clock::now();
    while (samples.size() < maxRounds) {
        const auto start = Clock::now();
        for (long k = 0; k < batch; ++k) parseAndDrop();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() / batch);
        const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        if ((elapsed >= minTime && samples.size() >= minRounds) || (elapsed >= maxTime && samples.size() >= 3)) break;
    }
    std::sort(samples.begin(), samples.end());
    out["rounds"] = samples.size();
    out["batch"] = batch;
    out["median_ms"] = samples[samples.size() / 2];
    out["min_ms"] = samples.front();
}

}  // namespace zuvo::bench
