/*
 * Reads the command line into SoakOptions, starting from the defaults in the struct. Options that
 * take a number share a table of setters and one number check, while the others have branches of
 * their own. The first bad argument prints the reason and the usage to stderr and ends parsing
 * without a result.
 */
#include "SoakOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace zuvo::soak {
namespace {

const char* const usage =
    "usage: zuvo-soak [--seed N] [--commands N | --minutes M] [--warmup N] [--probe-every N]\n"
    "                 [--watchdog SECONDS] [--max-growth-mib-per-1000 MIB]\n"
    "                 [--max-heap-growth-mib-per-1000 MIB] [--progress SECONDS]\n"
    "                 [--sources hls-by-hash,hls,mp4,loop] [--report FILE] [--verbose]\n"
    "                 [--freeze-after N (blocks the main thread, for the watchdog)]\n"
    "A seeded storm of host commands on a real player over the local sample media; exits 0\n"
    "when the player obeyed to the end and memory stayed within the bound, 1 otherwise, and\n"
    "aborts (with every thread's stack) when the main loop stops making progress.\n";

/// "hls,mp4" as sources; false for an unknown name.
bool sourceList(const std::string& text, std::vector<Source>& out) {
    // The list arrives holding all sources by default, so it is emptied before the named ones go
    // in.
    out.clear();
    std::size_t start = 0;
    // Going on while `start` equals the size lets an empty last word be seen: "mp4," yields "mp4"
    // and then "", which matches no name and fails the list. Empty text fails the same way.
    while (start <= text.size()) {
        auto comma = text.find(',', start);
        auto word = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto match = std::find_if(allSources.begin(), allSources.end(), [&](Source s) { return word == name(s); });
        if (match == allSources.end()) return false;
        // Repeats are kept: "mp4,mp4" makes the final check probe that source twice.
        out.push_back(*match);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !out.empty();
}

bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    // Refuses text with no number at its start, text with anything after it ("5x"), negative
    // values, and NaN, for which the comparison is false.
    return end != text && *end == '\0' && out >= 0;
}

}  // namespace

std::optional<SoakOptions> parseOptions(int argc, char** argv) {
    SoakOptions options;
    using Setter = std::function<void(double)>;
    // Each setter writes into the local `options` by reference. Values arrive as doubles, so
    // counts lose their fraction (2.9 becomes 2) and seeds are exact up to 2^53.
    const std::map<std::string, Setter> valued{
        {"--seed", [&](double v) { options.seed = static_cast<std::uint64_t>(v); }},
        {"--commands", [&](double v) { options.commands = static_cast<std::size_t>(v); }},
        {"--minutes", [&](double v) { options.minutes = v; }},
        {"--warmup", [&](double v) { options.warmup = static_cast<std::size_t>(v); }},
        {"--probe-every", [&](double v) { options.probeEvery = static_cast<std::size_t>(v); }},
        {"--watchdog", [&](double v) { options.watchdogSeconds = v; }},
        {"--max-growth-mib-per-1000", [&](double v) { options.maxGrowthMiBPer1000 = v; }},
        {"--max-heap-growth-mib-per-1000", [&](double v) { options.maxHeapGrowthMiBPer1000 = v; }},
        {"--progress", [&](double v) { options.progressSeconds = v; }},
        {"--freeze-after", [&](double v) { options.freezeAfter = static_cast<std::size_t>(v); }},
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--sources" && i + 1 < argc) {
            // The value is consumed by advancing `i`. An option that stands last without its value
            // fails the `i + 1 < argc` test and falls through to the final branch, which calls it
            // incomplete.
            if (!sourceList(argv[++i], options.sources)) {
                std::fprintf(stderr, "zuvo-soak: unknown source in \"%s\"\n%s", argv[i], usage);
                return std::nullopt;
            }
        } else if (arg == "--report" && i + 1 < argc) {
            options.reportPath = argv[++i];
        } else if (auto setter = valued.find(arg); setter != valued.end() && i + 1 < argc) {
            double value = 0;
            if (!number(argv[++i], value)) {
                std::fprintf(stderr, "zuvo-soak: %s needs a number, not \"%s\"\n%s", arg.c_str(), argv[i], usage);
                return std::nullopt;
            }
            // A repeated option overwrites the earlier value, so the last one counts.
            setter->second(value);
        } else if (arg == "--help") {
            std::printf("%s", usage);
            // Leaves the process here with 0, so main's exit code 2 is kept for bad arguments.
            std::exit(0);
        } else {
            std::fprintf(stderr, "zuvo-soak: unknown or incomplete option \"%s\"\n%s", arg.c_str(), usage);
            return std::nullopt;
        }
    }
    // The run takes the command count modulo this value, so 0 must not get through; it becomes a
    // probe after every command.
    if (options.probeEvery == 0) options.probeEvery = 1;
    return options;
}

}  // namespace zuvo::soak
