// The M3U8 parser on the peer benchmark's inputs, against a memchr line split of the same text
// (the least any line-by-line parser can cost) in the same run.
//
//   M3U8ParserBenchmark [--inputs=DIR] [--keep-memory] [benchmark flags]
//
// DIR holds the inputs written by the peers' gen_inputs.py (by default the ones the build
// generated). --keep-memory makes the allocator keep freed memory between parses, as a
// long-running player does; without it every parse faults its model's pages in again.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"
#include "LineSplitFloor.h"
#include "RatioReporter.h"

namespace {

struct Input {
    std::string name;
    bool master;
    std::string text;
};

std::shared_ptr<void> parse(const Input& input) {
    const zuvo::M3U8ManifestBuilder builder;
    if (input.master) return builder.parseMasterPlaylistFromString(input.text);
    return builder.parseMediaPlaylistFromString(input.text, nullptr);
}

// Bytes the allocator holds for one parsed model, kept alive.
double modelMegabytes(const Input& input) {
    const auto before = mallinfo2().uordblks;
    auto model = parse(input);
    const auto after = mallinfo2().uordblks;
    return static_cast<double>(after - before) / 1e6;
}

void parseString(benchmark::State& state, const Input* input) {
    for (auto _ : state) {
        auto model = parse(*input);
        benchmark::DoNotOptimize(model.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input->text.size()));
    state.counters["model_MB"] = modelMegabytes(*input);
    state.counters["input_MB"] = static_cast<double>(input->text.size()) / 1e6;
}

void parseFile(benchmark::State& state, std::string path, std::size_t bytes) {
    const zuvo::M3U8ManifestBuilder builder;
    for (auto _ : state) {
        auto model = builder.parseMediaPlaylistFromFile(path, nullptr);
        benchmark::DoNotOptimize(model.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void floorSplit(benchmark::State& state, const Input* input) {
    for (auto _ : state) benchmark::DoNotOptimize(zuvo::bench::splitLines(input->text.data(), input->text.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input->text.size()));
}

// Bad input at scale: a 100 MB file without a line break through the file reader, and a million
// segments from memory. One iteration each; the counters give the model's memory.
void oneLine100MB(benchmark::State& state) {
    const std::string path = "/tmp/zuvo-m3u8-one-line-" + std::to_string(getpid()) + ".m3u8";
    {
        std::ofstream file(path, std::ios::binary);
        const std::string chunk = "#EXTINF:" + std::string(1 << 20, '9');
        for (int i = 0; i < 100; ++i) file << chunk;
    }
    const zuvo::M3U8ManifestBuilder builder;
    std::size_t segments = 0;
    for (auto _ : state) segments = builder.parseMediaPlaylistFromFile(path, nullptr)->segments.size();
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 100 * ((1 << 20) + 8));
    state.counters["segments"] = static_cast<double>(segments);
}

void millionSegments(benchmark::State& state) {
    std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:4\n";
    for (int i = 0; i < 1000000; ++i) text += "#EXTINF:3.999,\nseg_" + std::to_string(i) + ".ts\n";
    const Input input{"million", false, std::move(text)};
    std::size_t segments = 0;
    for (auto _ : state) {
        auto model = std::static_pointer_cast<zuvo::M3U8MediaPlaylist>(parse(input));
        segments = model->segments.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.text.size()));
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["model_MB"] = modelMegabytes(input);
    state.counters["input_MB"] = static_cast<double>(input.text.size()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory = zuvo::bench::takeOption(argc, argv, "--inputs=");
    const bool keepMemory = !zuvo::bench::takeOption(argc, argv, "--keep-memory").empty();
    if (directory.empty() && std::getenv("ZUVO_M3U8_BENCH_INPUTS")) directory = std::getenv("ZUVO_M3U8_BENCH_INPUTS");
#ifdef ZUVO_M3U8_BENCH_DEFAULT_INPUTS
    if (directory.empty()) directory = ZUVO_M3U8_BENCH_DEFAULT_INPUTS;
#endif
    if (keepMemory) {
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
    }

    static std::vector<Input> inputs;
    for (const auto& [name, master] : std::vector<std::pair<std::string, bool>>{
             {"media_large", false}, {"media_large_crlf", false}, {"media_small", false},
             {"master_large", true}, {"master_small", true}}) {
        std::ifstream file(directory + "/" + name + ".m3u8", std::ios::binary);
        if (!file) continue;
        inputs.push_back({name, master, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())});
    }
    if (inputs.empty()) {
        // The inputs come from the peers' generator, which a clone may lack: the benchmarks on
        // generated bad input below still run.
        std::cout << "M3U8ParserBenchmark peer inputs skipped: none in \"" << directory
                  << "\" (pass --inputs=DIR with the files of the peers' gen_inputs.py)" << std::endl;
    }
    benchmark::AddCustomContext("allocator", keepMemory ? "keeps freed memory" : "as configured (glibc returns freed memory)");

    std::vector<zuvo::bench::RatioReporter::Pair> pairs;
    for (const auto& input : inputs) {
        benchmark::RegisterBenchmark(("Kit/" + input.name).c_str(), parseString, &input)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Floor/" + input.name).c_str(), floorSplit, &input)->Unit(benchmark::kMillisecond);
        // The goal is set on the large media playlist; the other inputs are shown for reference.
        pairs.push_back(zuvo::bench::floorPair(input.name, input.text.size(), input.name == "media_large"));
    }
    for (const auto& input : inputs) {
        if (input.name != "media_large") continue;
        benchmark::RegisterBenchmark("KitFromFile/media_large", parseFile, directory + "/media_large.m3u8", input.text.size())
            ->Unit(benchmark::kMillisecond);
        pairs.push_back({"file reader / in-memory text, media_large", "KitFromFile/media_large", "Kit/media_large", "", true});
    }
    benchmark::RegisterBenchmark("BadInput/OneLine100MBFromFile", oneLine100MB)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BadInput/MillionSegments", millionSegments)->Iterations(1)->Unit(benchmark::kMillisecond);
    return zuvo::bench::runWithRatios(argc, argv, pairs);
}
