/*
 * Turns what one storm did and measured into a plain text report, built top down by appending to a
 * single string. The storm supplies the tables of commands and states, the report's own fields
 * supply the memory samples and the result. Both growth figures take the sample after warm-up as
 * their baseline; without it, or with no commands after it, they return nothing and the growth
 * line is left out.
 */
#include "SoakReport.h"

#include <cstdio>

namespace zuvo::soak {
namespace {

// A map is walked in key order, so the same counts always print alike: pause 3 and play 5 become
// "pause 3, play 5". An empty table reads "none".
std::string counts(const std::map<std::string, std::size_t>& table) {
    std::string text;
    for (const auto& [key, count] : table) text += (text.empty() ? "" : ", ") + key + " " + std::to_string(count);
    return text.empty() ? "none" : text;
}

// Counts are passed as doubles and printed with %.0f, so one signature serves them all. A pattern
// may use fewer than three values, since printf ignores surplus arguments; text beyond 199
// characters is cut.
std::string line(const char* pattern, double a, double b = 0, double c = 0) {
    char text[200];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string signedMiB(double bytes) { return (bytes >= 0 ? "+" : "") + mebibytes(static_cast<std::int64_t>(bytes)); }

}  // namespace

std::optional<double> SoakReport::residentGrowthPer1000(std::size_t commands) const {
    // The second test keeps the divisor above zero and stops the unsigned subtraction below from
    // wrapping around.
    if (!afterWarmup || commands <= warmupCommands) return std::nullopt;
    // For example, 3,000,000 bytes gained between command 500 and command 2,000 give 3,000,000 *
    // 1000 / 1500 = 2,000,000 bytes.
    return static_cast<double>(atEnd.resident - afterWarmup->resident) * 1000.0 /
           static_cast<double>(commands - warmupCommands);
}

std::optional<double> SoakReport::heapGrowthPer1000(std::size_t commands) const {
    if (!afterWarmup || commands <= warmupCommands) return std::nullopt;
    return static_cast<double>(atEnd.heap - afterWarmup->heap) * 1000.0 / static_cast<double>(commands - warmupCommands);
}

std::string SoakReport::text(const CommandStorm& storm, const SoakOptions& options) const {
    std::string out = "zuvo-soak report\n";
    out += line("seed %.0f: %.0f commands and %.0f probes", static_cast<double>(seed), static_cast<double>(storm.commands()),
                static_cast<double>(probes)) +
           line(" in %.1f s\n", seconds);
    out += "commands: " + counts(storm.commandCounts()) + "\n";
    out += "states: " + counts(storm.stateCounts()) + "\n";
    out += "error states: " + counts(storm.errorCounts()) + "\n";
    if (afterWarmup) {
        out += line("memory after warm-up (%.0f commands): ", static_cast<double>(warmupCommands)) + "resident " +
               mebibytes(afterWarmup->resident) + ", heap " + mebibytes(afterWarmup->heap) + ", " +
               std::to_string(afterWarmup->threads) + " threads\n";
    }
    out += "memory at the end: resident " + mebibytes(atEnd.resident) + ", heap " + mebibytes(atEnd.heap) + ", " +
           std::to_string(atEnd.threads) + " threads\n";
    if (auto resident = residentGrowthPer1000(storm.commands())) {
        // The heap figure can be dereferenced unchecked because it has the same conditions as the
        // resident one tested above.
        out += "growth per 1,000 commands: resident " + signedMiB(*resident) + ", heap " +
               signedMiB(*heapGrowthPer1000(storm.commands()));
        if (options.maxGrowthMiBPer1000) {
            out += residentGrowthIsMeaningful() ? line(" (resident bound %.1f MiB)", *options.maxGrowthMiBPer1000)
                                                : std::string(" (resident bound not checked under AddressSanitizer)");
        }
        if (options.maxHeapGrowthMiBPer1000) out += line(" (heap bound %.1f MiB)", *options.maxHeapGrowthMiBPer1000);
        out += "\n";
    }
    out += line("final check: %.0f of %.0f sources reached playing and obeyed a pause\n", static_cast<double>(finalChecks),
                static_cast<double>(options.sources.size()));
    out += failure ? "result: FAIL: " + *failure + "\n" : "result: PASS\n";
    return out;
}

}  // namespace zuvo::soak
