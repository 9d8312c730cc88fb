#pragma once

#include "CommandStorm.h"
#include "MemoryProbe.h"
#include "SoakOptions.h"

#include <optional>
#include <string>

namespace zuvo::soak {

/// What one storm did and measured.
struct SoakReport {
    std::uint64_t seed = 0;
    double seconds = 0;
    std::size_t probes = 0;
    std::size_t finalChecks = 0;
    std::optional<MemorySample> afterWarmup;
    std::size_t warmupCommands = 0;
    MemorySample atEnd;
    std::optional<std::string> failure;

    /// Resident and heap growth per 1,000 commands after warm-up, in bytes.
    std::optional<double> residentGrowthPer1000(std::size_t commands) const;
    std::optional<double> heapGrowthPer1000(std::size_t commands) const;

    /// The whole report, one fact a line.
    std::string text(const CommandStorm& storm, const SoakOptions& options) const;
};

}  // namespace zuvo::soak
