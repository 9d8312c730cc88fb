// The kit's SRT parser in the protocol of the peer parsers' runners (see run-peers.sh): one
// (input, tool) pair per process, one JSON line out.
//
// Usage: srt-peer-runner TOOL INPUT_NAME INPUTS_DIR [--facts-only]     (TOOL: zuvo-srt)
//
// The kit's cues carry no sequence number and their text has its tags removed, so "index" and
// "text" are reported unsupported; "text_checked" counts the spots whose text equals the
// expected text with its tags removed, "text_wrong" those where it does not.
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>

#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"
#include "PeerRunnerProtocol.h"

#ifdef __clang__
#define ZUVO_COMPILER "clang " __clang_version__
#else
#define ZUVO_COMPILER "g++ " __VERSION__
#endif

namespace {

using Json = nlohmann::json;

long long milliseconds(double seconds) { return std::llround(seconds * 1000); }

std::string withoutTags(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto close = text[i] == '<' ? text.find_first_of(">\n", i + 2) : std::string::npos;
        if (close != std::string::npos && text[close] == '>') {
            i = close;
        } else {
            out += text[i];
        }
    }
    return out;
}

Json facts(const std::vector<zuvo::SubtitleRecord>& cues, const Json& expected, Json& out) {
    long long duration = 0;
    for (const auto& cue : cues) duration += milliseconds(cue.timecode.end) - milliseconds(cue.timecode.start);
    Json spots = Json::array();
    int checked = 0, wrong = 0;
    for (const auto& spot : expected["spots"]) {
        const auto i = spot["i"].get<std::size_t>();
        if (i >= cues.size()) {
            spots.push_back({{"i", i}, {"missing", true}});
            continue;
        }
        const auto& cue = cues[i];
        spots.push_back({{"i", i},
                         {"start_ms", milliseconds(cue.timecode.start)},
                         {"end_ms", milliseconds(cue.timecode.end)},
                         {"text", cue.text.str()}});
        (cue.text == withoutTags(spot["text"].get<std::string>()) ? checked : wrong)++;
    }
    out["text_checked"] = checked;
    out["text_wrong"] = wrong;
    return {{"counts", {{"cues", cues.size()}}},
            {"agg", {{"sum_dur_ms", duration}}},
            {"spots", spots},
            {"unsupported", {"index", "text"}}};
}

}  // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    if (argc < 4) {
        std::cerr << "usage: srt-peer-runner TOOL INPUT_NAME INPUTS_DIR [--facts-only]\n";
        return 2;
    }
    const std::string tool = argv[1], input = argv[2], directory = argv[3];
    const bool factsOnly = argc > 4 && std::string(argv[4]) == "--facts-only";
    const Json expected = Json::parse(zuvo::bench::readFile(directory + "/expected.json"))[input];
    const std::string text = zuvo::bench::readFile(directory + "/" + expected["file"].get<std::string>());

    Json out = {{"input", input}, {"tool", tool}, {"bytes", expected["bytes"]}, {"runtime", "native"},
                {"version", "kit, " ZUVO_COMPILER}};
    out["rss_base_kb"] = zuvo::bench::maxRssKb();
    const auto parser = zuvo::SRTSubtitlesParser::withStandardTimecode();
    const auto start = Clock::now();
    auto first = parser.parse(text);
    const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    out["first_ms"] = firstMs;
    out["rss_first_kb"] = zuvo::bench::maxRssKb();
    Json firstFacts = facts(first, expected, out);
    out["facts"] = std::move(firstFacts);
    first = {};
    if (!factsOnly) {
        zuvo::bench::timeRounds(out, firstMs, [&] { parser.parse(text); });
    }
    out["rss_peak_kb"] = zuvo::bench::maxRssKb();
    std::cout << out.dump() << std::endl;
    return 0;
}
