// The caller-side cost of one log call and the sustained lines per second into a file,
// against spdlog's asynchronous logger set up the same way: one background thread, a file
// sink, the same line layout (time of day, level letter, module, message with arguments).
#include "Core/ZuvoLogger/FileLogDestination.h"
#include "Core/ZuvoLogger/Logger.h"
#include "RatioReporter.h"

#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Sends one identical line through both loggers in two ways: bursts where only the calls are timed
// and the queue empties off the clock, and long runs timed until the lines are drained and
// flushed. A setup object attaches its logger on construction and takes it down on destruction, so
// runs follow one another in a single process. All output goes to one scratch directory, which is
// deleted once the benchmarks have finished.
constexpr int kBurst = 1000;  // calls per timed burst; the queues drain between bursts

// The process id keeps simultaneous runs apart. Repeated calls return the same path, and creating
// a directory that already exists is harmless.
fs::path scratchDirectory() {
    auto dir = fs::temp_directory_path() / ("zuvo-logbench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

struct ZuvoSetup {
    ZuvoSetup() : destination(std::make_shared<zuvo::FileLogDestination>("%Dn [%s] %p: %m", zuvo::LogLevel::info,
                                                                         scratchDirectory().string())) {
        // Registration is static, not tied to the log member, so the destructor has to undo it or
        // the destination would stay registered during the next setup.
        zuvo::Logger::addDestination(destination);
    }
    ~ZuvoSetup() {
        zuvo::Logger::removeDestination(destination);
        zuvo::ZuvoLogger::global().drain();
    }
    std::shared_ptr<zuvo::FileLogDestination> destination;
    zuvo::Logger log{"HlsContentLoader"};
};

struct SpdlogSetup {
    SpdlogSetup() {
        // One worker and 8192 slots: a burst of 1000 calls fits, so the block policy does not
        // stall the caller there, while a sustained run can fill the queue and then waits instead
        // of losing lines.
        spdlog::init_thread_pool(8192, 1);
        // The final true truncates the file, so each setup starts with an empty one.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>((scratchDirectory() / "spdlog.log").string(), true);
        logger = std::make_shared<spdlog::async_logger>("HlsContentLoader", sink, spdlog::thread_pool(),
                                                        spdlog::async_overflow_policy::block);
        // Gives lines such as 12:00:00.123 [I] HlsContentLoader: HlsContentLoader.info.qualities
        // ["1280x720"].
        logger->set_pattern("%H:%M:%S.%e [%L] %n: %v");
    }
    ~SpdlogSetup() {
        drain();
        logger.reset();
        // Shutdown drops the global thread pool, so the drain, which reads that pool, has to come
        // before it.
        spdlog::shutdown();
    }
    void drain() {
        while (spdlog::thread_pool()->queue_size() > 0) std::this_thread::yield();
    }
    std::shared_ptr<spdlog::async_logger> logger;
};

void ZuvoLogCall(benchmark::State& state) {
    ZuvoSetup setup;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) setup.log.info("HlsContentLoader.info.qualities", {"1280x720"});
        state.PauseTiming();
        // Emptying the queue while the clock is paused keeps one burst's backlog out of the next
        // burst's time.
        zuvo::ZuvoLogger::global().drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}

void SpdlogLogCall(benchmark::State& state) {
    SpdlogSetup setup;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) setup.logger->info("{} [\"{}\"]", "HlsContentLoader.info.qualities", "1280x720");
        state.PauseTiming();
        setup.drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}

constexpr int kSustained = 200000;

void ZuvoFileThroughput(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the loop but before the start time is taken, so opening and closing the
        // file stay out of the manual time.
        ZuvoSetup setup;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSustained; ++i) setup.log.info("HlsContentLoader.info.qualities", {"1280x720"});
        // The drain comes first because a flush can only cover lines that have already left the
        // queue.
        zuvo::ZuvoLogger::global().drain();
        setup.destination->flush();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    state.counters["lines_per_s"] = benchmark::Counter(kSustained * state.iterations(), benchmark::Counter::kIsRate);
}

void SpdlogFileThroughput(benchmark::State& state) {
    for (auto _ : state) {
        SpdlogSetup setup;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSustained; ++i) setup.logger->info("{} [\"{}\"]", "HlsContentLoader.info.qualities", "1280x720");
        setup.drain();
        setup.logger->flush();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    state.counters["lines_per_s"] = benchmark::Counter(kSustained * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(ZuvoLogCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(SpdlogLogCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZuvoFileThroughput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SpdlogFileThroughput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    using zuvo::bench::Goal;
    // An iteration writes 200000 lines, or 0.2 million, so one lasting 100 ms amounts to 2 M
    // lines/s.
    int result = zuvo::bench::runWithRatios(argc, argv, {
        {.label = "log call, caller cost", .subject = "ZuvoLogCall", .baseline = "SpdlogLogCall",
         .goal = Goal::ratioAtMost(1), .baselineName = "spdlog async"},
        {.label = "file lines per second", .subject = "ZuvoFileThroughput", .baseline = "SpdlogFileThroughput",
         .higherIsBetter = true, .goal = Goal::ratioAtLeast(1), .baselineName = "spdlog async",
         .unit = "M lines/s", .perIteration = kSustained * 1e-6},
    });
    // The setups are gone by now, so their files are no longer in use; the result is held so that
    // cleanup happens before returning.
    std::filesystem::remove_all(scratchDirectory());
    return result;
}
