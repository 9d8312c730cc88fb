#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zuvo::bench {

/// One run of a program, timed from just before it is spawned.
struct TimedRun {
    bool exited = false;  // by itself, before the time-out
    int exitStatus = -1;  // its exit code, or -1 when a signal ended it
    double exitAt = 0;    // seconds from the spawn to its end
    /// Seconds from the spawn until a line containing the marker came out, if one did.
    std::optional<double> markerAt;
    std::string markerLine;
    std::string output;  // everything it wrote on standard output
};

/// Spawns `argv` (a path or a name on PATH) with standard output read line by line and
/// standard error written to `errorLog`, and waits for its end; after `timeoutSeconds` it is
/// killed.
TimedRun runTimed(const std::vector<std::string>& argv, const std::string& marker, const std::string& errorLog,
                  double timeoutSeconds);

}  // namespace zuvo::bench
