#pragma once

// The least any line-by-line parser can cost, as the peers' floor.c measures it, the parser's
// pair against it, and the command-line option reading the parser benchmarks share.

#include "RatioReporter.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace zuvo::bench {

/// As the peers' floor.c: splits at LF with memchr, drops a trailing CR, counts.
[[gnu::noinline]] inline std::size_t splitLines(const char* text, std::size_t size) {
    std::size_t lines = 0, characters = 0;
    const char* p = text;
    const char* end = text + size;
    while (p < end) {
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* lineEnd = newline ? newline : end;
        std::size_t length = static_cast<std::size_t>(lineEnd - p);
        if (length && p[length - 1] == '\r') --length;
        ++lines;
        characters += length;
        p = newline ? newline + 1 : end;
    }
    return lines + characters;
}

/// "Kit/INPUT" against "Floor/INPUT" over `bytes` of text, as rates in MB/s; with `goal`, the
/// parser must reach a quarter of the floor's speed.
inline RatioReporter::Pair floorPair(const std::string& input, std::size_t bytes, bool goal) {
    return {.label = "kit speed / memchr floor, " + input, .subject = "Kit/" + input, .baseline = "Floor/" + input,
            .higherIsBetter = true, .goal = goal ? std::optional(Goal::ratioAtLeast(0.25)) : std::nullopt,
            .baselineName = "memchr floor", .unit = "MB/s", .perIteration = static_cast<double>(bytes) / 1e6};
}

/// Removes the first argument starting with `prefix` ("--inputs=") and returns what follows it
/// ("1" for a bare flag); empty when there is none.
inline std::string takeOption(int& argc, char** argv, const std::string& prefix) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            std::string value = argv[i] + prefix.size();
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            return value.empty() ? "1" : value;
        }
    }
    return {};
}

}  // namespace zuvo::bench
