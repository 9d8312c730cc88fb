// The SRT parser on the peer benchmark's inputs, against a memchr line split of the same text
// (the least any line-by-line parser can cost) in the same run, and the cue lookup that runs
// on every time update of the player.
//
//   SRTParserBenchmark [--inputs=DIR] [benchmark flags]
//
// DIR holds the inputs written by the peers' gen_inputs.py (by default the ones the build
// generated).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleCueIndex.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"
#include "LineSplitFloor.h"
#include "RatioReporter.h"

namespace {

struct Input {
    std::string name;
    std::string text;
};

void parseText(benchmark::State& state, const Input* input) {
    const auto parser = zuvo::SRTSubtitlesParser::withStandardTimecode();
    std::size_t cues = 0;
    for (auto _ : state) {
        auto records = parser.parse(input->text);
        cues = records.size();
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input->text.size()));
    state.counters["cues"] = static_cast<double>(cues);
}

void floorSplit(benchmark::State& state, const Input* input) {
    for (auto _ : state) benchmark::DoNotOptimize(zuvo::bench::splitLines(input->text.data(), input->text.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input->text.size()));
}

// One lookup per time update, the times walking through the whole track as playback does
// (four updates a second), over the cues of the input.
void cueForTime(benchmark::State& state, const Input* input) {
    const auto records = zuvo::SRTSubtitlesParser::withStandardTimecode().parse(input->text);
    const zuvo::SubtitleCueIndex index(records);
    const double last = records.empty() ? 1 : records.back().timecode.end;
    double time = 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        time = time >= last ? 0 : time + 0.25;
        shown += index.find(records, time).has_value();
    }
    benchmark::DoNotOptimize(shown);
    state.counters["cues"] = static_cast<double>(records.size());
    state.counters["sequential"] = index.isSequential();
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory = zuvo::bench::takeOption(argc, argv, "--inputs=");
#ifdef ZUVO_SRT_BENCH_DEFAULT_INPUTS
    if (directory.empty()) directory = ZUVO_SRT_BENCH_DEFAULT_INPUTS;
#endif
    static std::vector<Input> inputs;
    for (const char* name : {"srt_large", "srt_small"}) {
        std::ifstream file(directory + "/" + name + ".srt", std::ios::binary);
        if (!file) continue;
        inputs.push_back({name, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())});
    }
    if (inputs.empty()) {
        std::cout << "SRTParserBenchmark peer inputs skipped: none in \"" << directory
                  << "\" (pass --inputs=DIR with the files of the peers' gen_inputs.py)" << std::endl;
        return 0;
    }
    std::vector<zuvo::bench::RatioReporter::Pair> pairs;
    for (const auto& input : inputs) {
        benchmark::RegisterBenchmark(("Kit/" + input.name).c_str(), parseText, &input)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Floor/" + input.name).c_str(), floorSplit, &input)->Unit(benchmark::kMillisecond);
        // The goal is set on the large file; the small one is shown for reference.
        pairs.push_back(zuvo::bench::floorPair(input.name, input.text.size(), input.name == "srt_large"));
    }
    for (const auto& input : inputs) {
        benchmark::RegisterBenchmark(("CueForTime/" + input.name).c_str(), cueForTime, &input)->Unit(benchmark::kNanosecond);
    }
    return zuvo::bench::runWithRatios(argc, argv, pairs);
}
