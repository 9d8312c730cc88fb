// Many players in one process: 16 engines of one kind playing at once (looping MP4 previews,
// the three-quality HLS sample through the automatic quality, a 720p MP4), each with its video
// layer and nothing drawing it, against 16 bare GStreamer pipelines of the same element on the
// same media (playbin looping with segment seeks as the looping engine does, playbin3 given the
// master's http:// URL, playbin), with the same sinks. Per player: CPU over a steady window,
// resident memory and threads, each the growth over the process after one warm-up player.
//
// Every measurement is a process of its own (this program run with --child), so that memory
// one side leaves behind is not counted on the other; each row is the median of the rounds. The
// looping previews cost so little CPU (about 1.5 % of a core each) that the load of the rest of
// the machine moves one run by up to 10 %: their two sides run at the same time, over a longer
// window and more rounds, so that both see the same machine. The heavier kinds would crowd each
// other on a small machine, so their two sides run one after the other, in alternating order.
//
// The looping row, 2027-01-04 (15 cores under other work): 1.036 (median of 9 rounds at once,
// 0.99 to 1.07) before the buffer poll stopped asking a file downloaded whole for its download
// (98k instructions a poll, four polls a second per player) and frames stopped parsing their caps
// (10.6k to 3.4k instructions a frame); 1.019 (0.97 to 1.05) after, 1.026 in a whole run.
#include "AutostartDelegate.h"
#include "BenchRow.h"
#include "GstBenchSupport.h"
#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "Platform/Media/PlayerLayer.h"
#include "QuickMode.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace zuvo::bench;

constexpr int playersPerRun = 16;

/// The 720p file, generated for this benchmark beside the sample media.
LocalMediaServer& benchServer() {
    static LocalMediaServer instance(ZUVO_BENCH_MEDIA_DIR);
    return instance;
}

struct Kind {
    const char* name;
    const char* label;
    const char* element;
    bool loops;
    /// Both sides of a round run at the same time (see the top of the file).
    bool sidesAtOnce;
    /// Rounds, and the seconds of CPU time measured in each run (outside quick mode).
    int rounds;
    double windowSeconds;
    std::string uri() const;
};

const Kind kinds[] = {
    {"loop", "looping MP4 (160x90)", "playbin", true, true, 9, 10.0},
    {"hls", "HLS, automatic quality", "playbin3", false, false, 5, 5.0},
    {"720p", "MP4 at 1280x720", "playbin", false, false, 5, 5.0},
};

std::string Kind::uri() const {
    if (std::strcmp(name, "loop") == 0) return server().url("mp4/loop.mp4");
    if (std::strcmp(name, "hls") == 0) return server().url("hls/master.m3u8");
    return benchServer().url("mp4/720p.mp4");
}

const Kind* kindNamed(const std::string& name) {
    for (const auto& kind : kinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

// What the process uses -----------------------------------------------------------------------

struct Usage {
    double cpuSeconds = 0;
    double residentBytes = 0;
    int threads = 0;
};

Usage usageNow() {
    Usage usage;
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    usage.cpuSeconds = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    usage.residentBytes = double(resident) * double(sysconf(_SC_PAGESIZE));
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) usage.threads = std::stoi(line.substr(8));
    return usage;
}

// The two sides ---------------------------------------------------------------------------------

/// One player of the kit: an engine with its layer, autostarted.
class EnginePlayer {
public:
    explicit EnginePlayer(const Kind& kind) {
        auto url = *zuvo::Url::fromString(kind.uri());
        if (kind.loops) {
            start(zuvo::ZuvoMP4LoopTech::create(), [url](auto& engine) { engine.load(url); });
        } else if (std::strcmp(kind.element, "playbin3") == 0) {
            start(zuvo::ZuvoHlsTech::create(), [url](auto& engine) { engine.load(url, true, {10000, 10000}); });
        } else {
            start(zuvo::ZuvoMP4Tech::create(), [url](auto& engine) { engine.load(url); });
        }
    }
    ~EnginePlayer() { observer_.cancel(); }
    bool isShowing() const { return frames_ > 0; }
    bool failed() const { return delegate_->failed; }
    void poll() {}

private:
    template <class Engine, class Load>
    void start(std::shared_ptr<Engine> engine, Load load) {
        engine_ = engine;
        delegate_ = std::make_shared<AutostartDelegate>(engine_);
        layer_ = std::static_pointer_cast<zuvo::media::PlayerLayer>(engine->layer());
        observer_ = layer_->observeFrames([this](std::uint64_t) { ++frames_; });
        engine->setDelegate(delegate_);
        load(*engine);
    }

    std::shared_ptr<zuvo::Tech> engine_;
    std::shared_ptr<AutostartDelegate> delegate_;
    std::shared_ptr<zuvo::media::PlayerLayer> layer_;
    zuvo::AnyCancellable observer_;
    std::atomic<int> frames_{0};
};

/// One bare pipeline; a looping one repeats the file with segment seeks, as the looping engine.
class BarePlayer {
public:
    explicit BarePlayer(const Kind& kind) : kind_(kind), pipeline_(kind.element, kind.uri()) {
        if (!kind.loops) {
            pipeline_.setState(GST_STATE_PLAYING);
            return;
        }
        pipeline_.setState(GST_STATE_PAUSED);
        looping_ = pipeline_.waitForAsyncDone() &&
                   pipeline_.seekWith(GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_SEGMENT | GST_SEEK_FLAG_ACCURATE)) &&
                   pipeline_.waitForAsyncDone();
        pipeline_.setState(GST_STATE_PLAYING);
    }
    bool isShowing() { return pipeline_.waitForFrame(0); }
    bool failed() const { return kind_.loops && !looping_; }
    /// Queues the next pass of a looping file at the end of the current one.
    void poll() {
        if (kind_.loops && pipeline_.popSegmentDone()) pipeline_.seekWith(GstSeekFlags(GST_SEEK_FLAG_SEGMENT | GST_SEEK_FLAG_ACCURATE));
    }

private:
    const Kind& kind_;
    BarePipeline pipeline_;
    bool looping_ = false;
};

/// Runs the main loop for `seconds`, letting each bare looping pipeline queue its next pass.
template <class Player>
void runFor(std::vector<std::unique_ptr<Player>>& players, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        mainLoop()->runFor(0.01);
        for (auto& player : players) player->poll();
    }
}

template <class Player>
bool untilAllShow(std::vector<std::unique_ptr<Player>>& players, double timeout) {
    auto until = Clock::now() + std::chrono::duration<double>(timeout);
    auto allShow = [&] {
        return std::all_of(players.begin(), players.end(), [](auto& p) { return p->isShowing(); });
    };
    while (!allShow()) {
        if (Clock::now() > until) return false;
        for (auto& player : players)
            if (player->failed()) return false;
        runFor(players, 0.02);
    }
    return true;
}

/// The child: one warm-up player, then `count` players; prints CPU (cores), resident bytes and
/// threads per player as one line "cpu memory threads", or "failed".
template <class Player>
int measure(const Kind& kind, int count, double windowSeconds) {
    {
        std::vector<std::unique_ptr<Player>> warmUp;
        warmUp.push_back(std::make_unique<Player>(kind));
        if (!untilAllShow(warmUp, 20)) return std::puts("failed"), 1;
    }
    settle();
    mainLoop()->runFor(0.5);
    const Usage before = usageNow();
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < count; ++i) players.push_back(std::make_unique<Player>(kind));
    if (!untilAllShow(players, 30)) return std::puts("failed"), 1;
    runFor(players, 1.0);
    const Usage start = usageNow();
    runFor(players, windowSeconds);
    const Usage end = usageNow();
    std::printf("%.6f %.0f %.3f\n", (end.cpuSeconds - start.cpuSeconds) / windowSeconds / count,
                (end.residentBytes - before.residentBytes) / count, double(end.threads - before.threads) / count);
    std::fflush(stdout);
    return 0;
}

// The parent -----------------------------------------------------------------------------------

struct PerPlayer {
    double cpu = 0, memory = 0, threads = 0;
};

/// Starts one measuring child; its answer is read by `finishChild`.
FILE* startChild(const char* self, const Kind& kind, const char* side) {
    std::string command = std::string(self) + " --child " + kind.name + " " + side + " 2>/dev/null";
    return popen(command.c_str(), "r");
}

std::optional<PerPlayer> finishChild(FILE* pipe) {
    if (!pipe) return std::nullopt;
    PerPlayer result;
    int read = std::fscanf(pipe, "%lf %lf %lf", &result.cpu, &result.memory, &result.threads);
    int status = pclose(pipe);
    if (read != 3 || status != 0) return std::nullopt;
    return result;
}

struct Round {
    PerPlayer engine, bare;
};

/// One measurement of each side: both at once, or one after the other with the order
/// alternating from round to round, so that the machine's slow and fast phases fall on both alike.
std::optional<Round> runRound(const char* self, const Kind& kind, int round) {
    if (kind.sidesAtOnce) {
        FILE* engine = startChild(self, kind, "engine");
        FILE* bare = startChild(self, kind, "bare");
        auto engineRun = finishChild(engine);
        auto bareRun = finishChild(bare);
        if (!engineRun || !bareRun) return std::nullopt;
        return Round{*engineRun, *bareRun};
    }
    const bool engineFirst = round % 2 == 0;
    auto first = finishChild(startChild(self, kind, engineFirst ? "engine" : "bare"));
    if (!first) return std::nullopt;
    auto second = finishChild(startChild(self, kind, engineFirst ? "bare" : "engine"));
    if (!second) return std::nullopt;
    return engineFirst ? Round{*first, *second} : Round{*second, *first};
}

double medianOf(std::vector<PerPlayer>& runs, double PerPlayer::*field) {
    std::vector<double> values;
    for (auto& run : runs) values.push_back(run.*field);
    return Pairs::median(values);
}

void printRow(const Kind& kind, const char* what, const char* unit, double subject, double baseline, bool measured) {
    BenchRow row{.bench = "ManyPlayersBenchmark",
                 .row = std::string(what) + " per player, 16 players: " + kind.label,
                 .subject = subject,
                 .baselineName = std::string("bare ") + kind.element,
                 .baseline = baseline,
                 .unit = unit,
                 .goal = "<= 1.05",
                 .goalRatio = 1.05,
                 .goalInclusive = true,
                 .measured = measured};
    std::printf("%-60s engine %10.3f  bare %10.3f %s  ratio %.3f\n", row.row.c_str(), subject, baseline, unit,
                baseline > 0 ? subject / baseline : 0.0);
    printBenchRow(row);
}

int parent(const char* self) {
    for (const auto& kind : kinds) {
        const int rounds = quickMode() ? 1 : kind.rounds;
        std::vector<PerPlayer> engine, bare;
        bool ok = true;
        for (int round = 0; round < rounds && ok; ++round) {
            auto measured = runRound(self, kind, round);
            ok = measured.has_value();
            if (!ok) break;
            engine.push_back(measured->engine);
            bare.push_back(measured->bare);
        }
        printRow(kind, "CPU", "% core", ok ? 100 * medianOf(engine, &PerPlayer::cpu) : 0, ok ? 100 * medianOf(bare, &PerPlayer::cpu) : 0, ok);
        printRow(kind, "memory", "MiB", ok ? medianOf(engine, &PerPlayer::memory) / 1048576 : 0,
                 ok ? medianOf(bare, &PerPlayer::memory) / 1048576 : 0, ok);
        printRow(kind, "threads", "threads", ok ? medianOf(engine, &PerPlayer::threads) : 0,
                 ok ? medianOf(bare, &PerPlayer::threads) : 0, ok);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const Kind* kind = kindNamed(argv[2]);
        if (!kind) return 2;
        zuvo::media::gst::ensureInitialized();
        mainLoop();
        server();
        benchServer();
        const double window = quickMode() ? 1.0 : kind->windowSeconds;
        return std::strcmp(argv[3], "bare") == 0 ? measure<BarePlayer>(*kind, playersPerRun, window)
                                                 : measure<EnginePlayer>(*kind, playersPerRun, window);
    }
    // Google Benchmark's flags, which scripts/run-benchmarks.sh passes to every program, mean
    // nothing here.
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 2;
    return parent(self);
}
