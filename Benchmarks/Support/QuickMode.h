#pragma once

// A short run of every benchmark, to check that each one runs and prints its rows: set
// BENCH_QUICK=1. The figures of such a run are not measurements.
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zuvo::bench {

inline bool quickMode() {
    const char* quick = std::getenv("BENCH_QUICK");
    return quick && *quick && std::strcmp(quick, "0") != 0;
}

/// `count` iterations, or a few in quick mode (at least two, so paired runs alternate once).
inline int iterations(int count) { return quickMode() ? std::min(count, 2) : count; }

/// `seconds` of minimum time per benchmark, or a fraction of a second in quick mode.
inline double minTime(double seconds) { return quickMode() ? std::min(seconds, 0.05) : seconds; }

}  // namespace zuvo::bench
