// The kit's parser in the protocol of the peer parsers' runners (see run-peers.sh): one
// (input, tool) pair per process, the file read before any timing, a warm-up parse whose result
// is checked against expected.json, then timed rounds of parse-and-drop calls; one JSON line out.
//
// Usage: m3u8-peer-runner TOOL INPUT_NAME INPUTS_DIR [--facts-only]
//   TOOL zuvo-m3u8       the process allocator as it is (glibc returns freed memory to the
//                        system, so every parse faults its model's pages in again)
//   TOOL zuvo-m3u8-kept  the allocator keeps freed memory, as a long-running player does and as
//                        the peers' garbage-collected heaps do
// Knobs as the peers' runners: BENCH_MIN_TIME, BENCH_MIN_ROUNDS, BENCH_MAX_ROUNDS,
// BENCH_MAX_TIME, BENCH_BATCH_MS.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"
#include "PeerRunnerProtocol.h"

#ifdef __clang__
// Must stay a string literal in both branches: main joins it to "kit, " by literal concatenation.
#define ZUVO_COMPILER "clang " __clang_version__
#else
#define ZUVO_COMPILER "g++ " __VERSION__
#endif

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// An absent value becomes null rather than 0, so the facts tell a missing attribute from one that
// is really zero.
template <class T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Widened to double before scaling and then rounded, so the float nearest 3.999 gives 3999 and not
// a truncated neighbour. Absent, infinite and NaN values give null, as llround has no defined
// result for the last two. Frame rates pass through here as well: 29.97 becomes 29970.
Json milliseconds(const std::optional<float>& seconds) {
    if (!seconds || !std::isfinite(*seconds)) return nullptr;
    return static_cast<long long>(std::llround(static_cast<double>(*seconds) * 1000));
}

// A whole number is stored as a JSON integer, so that a width of 1920.0 prints as 1920; a
// fractional one stays a double.
Json integral(double value) {
    return value == std::floor(value) ? Json(static_cast<long long>(value)) : Json(value);
}

// A missing title reads as an empty string, while a missing URI stays null.
Json segmentFacts(const zuvo::M3U8MediaSegment& s) {
    return {{"duration_ms", milliseconds(s.duration)}, {"title", s.title ? s.title->str() : ""}, {"uri", s.path ? Json(s.path->str()) : Json(nullptr)},
            {"br_len", orNull(s.subrangeLength)},     {"br_off", orNull(s.subrangeStart)}, {"disc", s.discontinuity}};
}

// Totals cover the whole playlist in one pass; details are given only for the indices that the
// expected entry lists. Each duration is rounded before it is added: two segments of 1.0004 s
// total 2000 ms, where rounding their sum would give 2001.
Json mediaFacts(const zuvo::M3U8MediaPlaylist& playlist, const Json& expected) {
    long long totalMs = 0, sumOffsets = 0, discontinuities = 0, ranges = 0;
    for (const auto& s : playlist.segments) {
        const Json ms = milliseconds(s->duration);
        // A segment without a usable duration adds nothing to the total, but still counts as a
        // segment.
        totalMs += ms.is_null() ? 0 : ms.get<long long>();
        sumOffsets += s->subrangeStart.value_or(0);
        discontinuities += s->discontinuity;
        ranges += s->subrangeLength.has_value();
    }
    Json spots = Json::array();
    for (const auto& spot : expected["spots"]) {
        const auto i = spot["i"].get<std::size_t>();
        // An index past the end is reported as missing instead of being read, so a playlist parsed
        // too short still yields its facts.
        Json fact = i < playlist.segments.size() ? segmentFacts(*playlist.segments[i]) : Json{{"missing", true}};
        fact["i"] = i;
        spots.push_back(fact);
    }
    return {{"counts", {{"segments", playlist.segments.size()}, {"discontinuities", discontinuities}, {"byteranges", ranges}}},
            {"agg", {{"media_sequence", playlist.mediaSequence.value_or(0)}, {"target_duration", orNull(playlist.targetDuration)},
                     {"version", orNull(playlist.version)}, {"total_ms", totalMs}, {"sum_br_off", sumOffsets}}},
            {"spots", spots}};
}

// The list holds pointers, and fact receives the element itself, only for an index inside the
// list. The result keeps the order of the wanted entries, each tagged with its index.
template <class List, class Fact>
Json indexedSpots(const List& list, const Json& wanted, Fact fact) {
    Json spots = Json::array();
    for (const auto& spot : wanted) {
        const auto i = spot["i"].get<std::size_t>();
        Json item = i < list.size() ? fact(*list[i]) : Json{{"missing", true}};
        item["i"] = i;
        spots.push_back(item);
    }
    return spots;
}

// The expected entry must have "variants" and "iframes" under "spots", since a lookup in a const
// Json does not create a missing key.
Json masterFacts(const zuvo::M3U8MasterPlaylist& master, const Json& expected) {
    long long sumBandwidth = 0;
    for (const auto& v : master.playlists) sumBandwidth += v->bandwidth.value_or(0);
    const auto variant = [](const zuvo::M3U8MediaPlaylist& v) {
        return Json{{"bandwidth", orNull(v.bandwidth)}, {"width", integral(v.resolution.width)},
                    {"height", integral(v.resolution.height)}, {"codecs", orNull(v.codecs)},
                    {"frame_rate_milli", milliseconds(v.frameRate)}, {"program_id", v.programId}, {"uri", orNull(v.path)}};
    };
    const auto iframe = [](const zuvo::M3U8MediaIFrame& f) {
        return Json{{"bandwidth", f.bandwidth()}, {"codecs", f.codecs()}, {"uri", orNull(f.urlPath())}};
    };
    // Renditions are listed in full and in playlist order, not picked by index as variants and
    // I-frames are.
    Json media = Json::array();
    for (const auto& type : master.mediaTypes) {
        if (type.is<zuvo::M3U8MediaType::Audio>()) {
            const auto& a = *type.get<zuvo::M3U8MediaType::Audio>();
            media.push_back({{"type", "AUDIO"}, {"group_id", a.groupID}, {"name", a.name}, {"language", a.language}, {"uri", a.uri}});
        } else {
            // Whatever is not Audio is read as Subtitles, so a further media type would need its
            // own branch.
            const auto& s = *type.get<zuvo::M3U8MediaType::Subtitles>();
            media.push_back({{"type", "SUBTITLES"}, {"group_id", s.groupID}, {"name", s.name}, {"language", s.language}, {"uri", s.uri}});
        }
    }
    return {{"counts", {{"variants", master.playlists.size()}, {"iframes", master.iframes.size()}, {"media", master.mediaTypes.size()}}},
            {"agg", {{"sum_bandwidth", sumBandwidth}}},
            {"spots", {{"variants", indexedSpots(master.playlists, expected["spots"]["variants"], variant)},
                       {"iframes", indexedSpots(master.iframes, expected["spots"]["iframes"], iframe)},
                       {"media", media}}},
            // The model keeps no AUDIO group of a variant.
            {"unsupported", {"audio"}}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: m3u8-peer-runner TOOL INPUT_NAME INPUTS_DIR [--facts-only]\n";
        return 2;
    }
    const std::string tool = argv[1], input = argv[2], directory = argv[3];
    const bool factsOnly = argc > 4 && std::string(argv[4]) == "--facts-only";
    // Set before the input is read, so that it covers the allocations of the first parse too.
    // Glibc then gives free memory at the top of the heap back only beyond 1 GiB.
    if (tool == "zuvo-m3u8-kept") {
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
    }
    const Json expected = Json::parse(std::ifstream(directory + "/expected.json"))[input];
    std::ifstream file(directory + "/" + expected["file"].get<std::string>(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Chooses both the parser and, further down, the cast of its result; the two must agree
    // because the pointer between them is untyped.
    const bool master = expected["kind"] == "master";

    Json out = {{"input", input}, {"tool", tool}, {"bytes", expected["bytes"]}, {"runtime", "native"},
                {"version", "kit, " ZUVO_COMPILER}};
    // Taken with the text already loaded, so that the input's own buffer is part of the base and
    // not of the first parse's growth.
    out["rss_base_kb"] = zuvo::bench::maxRssKb();
    const zuvo::M3U8ManifestBuilder builder;
    // shared_ptr<void> lets both playlist types share one return type, and still destroys the
    // model as its real type.
    const auto parse = [&]() -> std::shared_ptr<void> {
        if (master) return builder.parseMasterPlaylistFromString(text);
        return builder.parseMediaPlaylistFromString(text, nullptr);
    };
    auto start = Clock::now();
    auto first = parse();
    const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    out["first_ms"] = firstMs;
    // Read before the facts are built, to keep their JSON out of the figure.
    out["rss_first_kb"] = zuvo::bench::maxRssKb();
    out["facts"] = master ? masterFacts(*std::static_pointer_cast<zuvo::M3U8MasterPlaylist>(first), expected)
                          : mediaFacts(*std::static_pointer_cast<zuvo::M3U8MediaPlaylist>(first), expected);
    // The facts are copies, so the first model can go; kept, it would occupy memory beside the
    // model of each timed round.
    first.reset();

    // Freeing the model is part of the timed call.
    if (!factsOnly) zuvo::bench::timeRounds(out, firstMs, [&] { parse().reset(); });
    out["rss_peak_kb"] = zuvo::bench::maxRssKb();
    // Without an indent dump writes a single line; it throws on text that is not valid UTF-8,
    // which titles and URIs must therefore be.
    std::cout << out.dump() << std::endl;
    return 0;
}
