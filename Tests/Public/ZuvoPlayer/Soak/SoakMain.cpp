// zuvo-soak: a seeded storm of host commands on a real player (GStreamer, the sample media on a
// local HTTP server), with probes of the player's obedience, a deadlock watchdog and memory
// samples at quiet points. docs/SOAK.md describes it.
#include "CommandStorm.h"
#include "CrashReport.h"
#include "JournalLogDestination.h"
#include "SoakReport.h"
#include "Watchdog.h"
#include "Core/Dispatch/MainQueue.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Platform/Media/Gst/GstRuntime.h"

#include <cstdio>
#include <malloc.h>
#include <fstream>

namespace zuvo::soak {
namespace {

class Soak {
public:
    Soak(const SoakOptions& options, dispatch::RunLoop& loop)
        : options_(options), loop_(loop), storm_(media_, loop, journal_, options.seed, options.sources) {
        report_.seed = options.seed;
        if (options.verbose) journal_.echoTo(stdout);
        Logger::addDestination(kitLog_);
        reportOnCrash([this] {
            std::fprintf(stderr, "the last commands, states and kit log lines:\n");
            journal_.print(stderr);
        });
    }
    ~Soak() {
        // The crash callback captures `this` and prints `journal_`, so it is replaced by an empty
        // one before the members go. The signal handlers stay installed and skip an empty
        // callback.
        reportOnCrash(nullptr);
        Logger::removeDestination(kitLog_);
    }

    SoakReport run() {
        // Stays in scope until run returns, so it spans the final checks and the last sample as
        // well as the storm.
        Watchdog watchdog(options_.watchdogSeconds, [this](double) {
            std::fprintf(stderr, "the last commands, states and kit log lines:\n");
            journal_.print(stderr);
        });
        double start = loop_.now();
        nextProgress_ = start + options_.progressSeconds;
        // The limit is looked at only between rounds, so a run may pass its time by one step and
        // whatever sample or probe follows it.
        while (!report_.failure && !finished(start)) {
            storm_.step();
            if (options_.freezeAfter && storm_.commands() == *options_.freezeAfter) freezeThisThread();
            if (storm_.commands() == warmupCommands()) sampleAfterWarmup();
            if (storm_.commands() % options_.probeEvery == 0) probe();
            progress(start);
        }
        if (!report_.failure) finalCheck();
        // Taken after a failure too, so the report has an end sample either way. It must come
        // before checkGrowth, which compares it with the warm-up sample.
        report_.atEnd = quietSample();
        report_.seconds = loop_.now() - start;
        checkGrowth();
        if (report_.failure) {
            std::fprintf(stderr, "zuvo-soak: FAIL: %s\nthe last commands, states and kit log lines:\n",
                         report_.failure->c_str());
            journal_.print(stderr);
        }
        return report_;
    }

    const CommandStorm& storm() const { return storm_; }

private:
    bool finished(double start) const {
        // Minutes take precedence over the command count: with `minutes` at 2 the storm runs until
        // 120 s have passed on the loop's clock, however many commands that is.
        if (options_.minutes) return loop_.now() - start >= *options_.minutes * 60;
        return storm_.commands() >= options_.commands;
    }

    std::size_t warmupCommands() const {
        if (options_.warmup) return *options_.warmup;
        if (options_.minutes) return 500;
        // The default 300 commands warm up for 100; 3,000 would give 1,000 and are held to 500.
        return std::min<std::size_t>(500, options_.commands / 3);
    }

    void sampleAfterWarmup() {
        // Sampling releases the player, so the storm goes on from a state without one.
        report_.afterWarmup = quietSample();
        report_.warmupCommands = storm_.commands();
        std::printf("after warm-up (%zu commands): resident %s, heap %s, %d threads\n", storm_.commands(),
                    mebibytes(report_.afterWarmup->resident).c_str(), mebibytes(report_.afterWarmup->heap).c_str(),
                    report_.afterWarmup->threads);
        std::fflush(stdout);
    }

    /// Memory with no player and nothing recorded by the server: what the kit still holds.
    MemorySample quietSample() {
        storm_.quiesce();
        media_.forgetRequests();
        // Freed frames and decoder buffers of 720p video stay in the allocator's per-thread
        // arenas, counted as resident though nothing holds them; handed back first, the
        // resident figure is what the process keeps.
        malloc_trim(0);
        return settledSample();
    }

    /// Pipelines released at the quiet point stop a moment later, on a queue of their own and
    /// after their settle time, so the heap is read once it has not shrunk for a second (at most
    /// ten seconds of waiting).
    MemorySample settledSample() {
        constexpr double step = 0.25;
        constexpr int stableStepsNeeded = 4;
        constexpr std::int64_t shrinkTolerance = 256 * 1024;
        MemorySample sample = sampleMemory();
        for (int steps = 0, stable = 0; steps < 40 && stable < stableStepsNeeded; ++steps) {
            loop_.runFor(step);
            malloc_trim(0);
            MemorySample next = sampleMemory();
            stable = next.heap >= sample.heap - shrinkTolerance ? stable + 1 : 0;
            sample = next;
        }
        return sample;
    }

    void probe() {
        ++report_.probes;
        if (auto failure = storm_.probe()) report_.failure = "probe " + std::to_string(report_.probes) + ": " + *failure;
    }

    /// After the storm, every source still loads, plays and pauses.
    void finalCheck() {
        // Stops at the first source that fails, so `finalChecks` counts only those that passed
        // before it.
        for (auto source : options_.sources) {
            if (auto failure = storm_.probe(source)) {
                report_.failure = std::string("final check of ") + name(source) + ": " + *failure;
                return;
            }
            ++report_.finalChecks;
        }
    }

    void checkGrowth() {
        if (report_.failure) return;
        const auto commands = storm_.commands();
        // When both bounds are exceeded, resident memory is the one reported, because checkBound
        // does nothing once a failure is set.
        if (residentGrowthIsMeaningful()) {
            checkBound("resident memory", report_.residentGrowthPer1000(commands), options_.maxGrowthMiBPer1000);
        }
        checkBound("the heap", report_.heapGrowthPer1000(commands), options_.maxHeapGrowthMiBPer1000);
    }

    void checkBound(const char* what, std::optional<double> growth, std::optional<double> boundMiB) {
        // Growth is in bytes and the bound in MiB: a bound of 2 allows up to and including
        // 2,097,152 bytes per 1,000 commands. Without a measured growth or a bound there is
        // nothing to fail.
        if (report_.failure || !growth || !boundMiB || *growth <= *boundMiB * 1024 * 1024) return;
        report_.failure = std::string(what) + " grew by " + mebibytes(static_cast<std::int64_t>(*growth)) +
                          " per 1,000 commands, more than the bound";
    }

    void progress(double start) {
        if (loop_.now() < nextProgress_) return;
        // Advances from the planned time, not from now, which keeps the lines on a fixed grid.
        // After a long step it catches up one line per round: at 35 s with lines due every 10 s,
        // the lines for 10, 20 and 30 come in three successive rounds.
        nextProgress_ += options_.progressSeconds;
        // Sampled with the player possibly still alive, so these figures are not comparable with
        // the quiet samples and take no part in the growth check.
        auto memory = sampleMemory();
        std::printf("[%7.1f s] %zu commands, %zu probes, state %s, resident %s, heap %s, %d threads\n",
                    loop_.now() - start, storm_.commands(), report_.probes, storm_.state().c_str(),
                    mebibytes(memory.resident).c_str(), mebibytes(memory.heap).c_str(), memory.threads);
        std::fflush(stdout);
    }

    const SoakOptions& options_;
    dispatch::RunLoop& loop_;
    // Declaration order matters from here: `kitLog_` is built from `journal_` and `loop_`, and
    // `storm_` from `media_` and `journal_`, so each must stand after what it refers to.
    // Destruction in reverse then ends the storm first.
    SoakJournal journal_{400};
    std::shared_ptr<JournalLogDestination> kitLog_ =
        std::make_shared<JournalLogDestination>(journal_, loop_, LogLevel::info);
    SoakMedia media_;
    CommandStorm storm_;
    SoakReport report_;
    double nextProgress_ = 0;
};

int runSoak(const SoakOptions& options, dispatch::RunLoop& loop) {
    Soak soak(options, loop);
    auto report = soak.run();
    // The text is made while `soak` is alive, as it reads the counts kept by its storm.
    auto text = report.text(soak.storm(), options);
    std::printf("%s", text.c_str());
    std::fflush(stdout);
    if (options.reportPath) std::ofstream(*options.reportPath) << text;
    return report.failure ? 1 : 0;
}

}  // namespace
}  // namespace zuvo::soak

int main(int argc, char** argv) {
    auto options = zuvo::soak::parseOptions(argc, argv);
    if (!options) return 2;
    // glibc opens a further arena for each thread that finds the others locked, up to eight per
    // core: how many the storm's GStreamer threads open depends on the machine's load, and their
    // free pages stay resident. Two arenas keep the resident figure to what the process holds.
    mallopt(M_ARENA_MAX, 2);
    zuvo::media::gst::ensureInitialized();
    auto loop = std::make_shared<zuvo::dispatch::RunLoop>();
    zuvo::dispatch::MainQueue::install(loop);
    int result = zuvo::soak::runSoak(*options, *loop);
    zuvo::ZuvoLogger::global().drain();
    zuvo::dispatch::MainQueue::install(nullptr);
    return result;
}
