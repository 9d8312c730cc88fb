// The caller-side cost of one log call and the sustained lines per second into a file,
// against spdlog's asynchronous logger set up the same way: one background thread, a file
// sink, the same line layout (time of day, level letter, module, message with arguments).
// Both loggers live through each benchmark and are timed in alternating order, run by run.
#include "Core/ZuvoLogger/FileLogDestination.h"
#include "Core/ZuvoLogger/Logger.h"
#include "RatioReporter.h"

#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>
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

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Times the kit's and spdlog's work once per iteration, in alternating order, so that the
// machine's slow and fast phases fall on both alike; answers the median seconds of each. The
// iteration time is the kit's.
std::pair<double, double> pairRuns(benchmark::State& state, const std::function<double()>& zuvoRun,
                                   const std::function<double()>& spdlogRun) {
    std::vector<double> zuvoTimes, spdlogTimes;
    bool zuvoFirst = true;
    for (auto _ : state) {
        const double first = zuvoFirst ? zuvoRun() : spdlogRun();
        const double second = zuvoFirst ? spdlogRun() : zuvoRun();
        zuvoTimes.push_back(zuvoFirst ? first : second);
        spdlogTimes.push_back(zuvoFirst ? second : first);
        state.SetIterationTime(zuvoTimes.back());
        zuvoFirst = !zuvoFirst;
    }
    return {median(zuvoTimes), median(spdlogTimes)};
}

// Only the calls are timed; each queue drains before the next burst.
void LogCallPairs(benchmark::State& state) {
    ZuvoSetup zuvoSetup;
    SpdlogSetup spdlogSetup;
    const auto zuvoBurst = [&] {
        const double seconds = secondsOf([&] {
            for (int i = 0; i < kBurst; ++i) zuvoSetup.log.info("HlsContentLoader.info.qualities", {"1280x720"});
        });
        zuvo::ZuvoLogger::global().drain();
        return seconds;
    };
    const auto spdlogBurst = [&] {
        const double seconds = secondsOf([&] {
            for (int i = 0; i < kBurst; ++i) spdlogSetup.logger->info("{} [\"{}\"]", "HlsContentLoader.info.qualities", "1280x720");
        });
        spdlogSetup.drain();
        return seconds;
    };
    const auto [zuvoSeconds, spdlogSeconds] = pairRuns(state, zuvoBurst, spdlogBurst);
    state.counters["zuvo_ns"] = zuvoSeconds * 1e9 / kBurst;
    state.counters["spdlog_ns"] = spdlogSeconds * 1e9 / kBurst;
    state.counters["dropped"] = static_cast<double>(zuvo::ZuvoLogger::global().droppedMessages());
}

constexpr int kSustained = 200000;

// From the first call until the last line is in the file.
void FileThroughputPairs(benchmark::State& state) {
    ZuvoSetup zuvoSetup;
    SpdlogSetup spdlogSetup;
    const auto zuvoRun = [&] {
        return secondsOf([&] {
            for (int i = 0; i < kSustained; ++i) zuvoSetup.log.info("HlsContentLoader.info.qualities", {"1280x720"});
            zuvo::ZuvoLogger::global().drain();
            zuvoSetup.destination->flush();
        });
    };
    const auto spdlogRun = [&] {
        return secondsOf([&] {
            for (int i = 0; i < kSustained; ++i) spdlogSetup.logger->info("{} [\"{}\"]", "HlsContentLoader.info.qualities", "1280x720");
            spdlogSetup.drain();
            spdlogSetup.logger->flush();
        });
    };
    const auto [zuvoSeconds, spdlogSeconds] = pairRuns(state, zuvoRun, spdlogRun);
    state.counters["zuvo_M_lines_s"] = kSustained * 1e-6 / zuvoSeconds;
    state.counters["spdlog_M_lines_s"] = kSustained * 1e-6 / spdlogSeconds;
}

BENCHMARK(LogCallPairs)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(FileThroughputPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    using zuvo::bench::Goal;
    // The kit's calls drop lines rather than wait when the queue is full; "dropped" shows how
    // many the timed bursts lost (the queue holds more than a burst, so none should be).
    int result = zuvo::bench::runWithRatios(argc, argv, {
        {.label = "log call, caller cost", .subject = "LogCallPairs", .baseline = "LogCallPairs", .counter = "zuvo_ns",
         .goal = Goal::ratioAtMost(0.5), .baselineName = "spdlog async", .baselineCounter = "spdlog_ns", .unit = "ns per call"},
        {.label = "file lines per second", .subject = "FileThroughputPairs", .baseline = "FileThroughputPairs",
         .counter = "zuvo_M_lines_s", .higherIsBetter = true, .goal = Goal::ratioAtLeast(1), .baselineName = "spdlog async",
         .baselineCounter = "spdlog_M_lines_s", .unit = "M lines/s"},
    });
    std::filesystem::remove_all(scratchDirectory());
    return result;
}
