#pragma once

#include "SoakMedia.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::soak {

struct SoakOptions {
    std::uint64_t seed = 1;
    /// The storm's length: a number of commands, or minutes of wall time when given.
    std::size_t commands = 300;
    std::optional<double> minutes;
    /// Commands before the first memory sample (default: a third of the commands, at most 500).
    std::optional<std::size_t> warmup;
    /// A probe of the player's obedience after every this many commands.
    std::size_t probeEvery = 60;
    /// Seconds without main-loop progress that count as a deadlock.
    double watchdogSeconds = 20;
    /// Fail when resident memory grows by more than this per 1,000 commands after warm-up.
    std::optional<double> maxGrowthMiBPer1000;
    /// Fail when the heap grows by more than this per 1,000 commands after warm-up.
    std::optional<double> maxHeapGrowthMiBPer1000;
    /// Seconds between progress lines.
    double progressSeconds = 10;
    /// Also write the final report to this file.
    std::optional<std::string> reportPath;
    /// The sources that loads draw from (all by default).
    std::vector<Source> sources{allSources.begin(), allSources.end()};
    /// Block the main thread for good after this many commands, to see the watchdog at work.
    std::optional<std::size_t> freezeAfter;
    /// Print each command as it is given.
    bool verbose = false;
};

/// The options from the command line; nullopt (after printing why, and the usage) on an error
/// or for --help.
std::optional<SoakOptions> parseOptions(int argc, char** argv);

}  // namespace zuvo::soak
