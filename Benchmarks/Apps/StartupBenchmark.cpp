// Start-up as a viewer feels it: from process start to the first picture of the same local HLS
// master (the generated three-quality sample over loopback), each program a whole process
// timed from outside, from its spawn to its exit after the first frame: the demo (headless,
// --frames 1), mpv (--frames=1, no video output) and the smallest playbin3 program. Sound is
// off on every side (mpv with a null audio output would drain about half a second of sound
// before it exits; the demo and playbin3 neither decode nor play it either). The programs run
// interleaved, round after round, so that the machine's slow and fast phases fall on all alike.
// The demo on its embedded default (its own content service and provider request) is timed
// beside them, outside the rows.
//
// Usage: StartupBenchmark [--rounds N] [--warmup N] [--work DIR]
// (DIR: where the programs' error logs and the demo's PNG files go, by default beside the binary.)
// BENCH_QUICK=1: two rounds.
#include "BenchRow.h"
#include "LocalMediaServer.h"
#include "QuickMode.h"
#include "TimedProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using zuvo::bench::TimedRun;

// The limit for one run of one program, in seconds.
constexpr double kTimeout = 60;
const char* const kBench = "StartupBenchmark";

// One line of the result table. Only runs that succeeded add to `values`; failed ones are counted
// apart, so they never shift the median or minimum.
struct Samples {
    explicit Samples(std::string what) : name(std::move(what)) {}

    std::string name;
    std::vector<double> values;
    int failures = 0;

    // Sorts a copy, so `values` stays in run order. An even count averages the middle two: 0.1,
    // 0.2, 0.3, 0.4 gives 0.25. No values gives 0, which row() tells from a real time by its
    // `measured` flag.
    double median() const {
        if (values.empty()) return 0;
        auto v = values;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
};

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0;
    file >> one >> five;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (1 min), %.2f (5 min)", one, five);
    return text;
}

// The last 600 bytes at most; a log that cannot be opened gives an empty text.
std::string tail(const std::string& path) {
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

/// A run that did not end well goes to stderr with the end of its error log.
bool succeeded(const char* what, const TimedRun& run, bool needsMarker, const std::string& errorLog) {
    // A clean exit is not enough where a marker is needed: a program that ends with status 0 but
    // never printed its first-frame line has measured nothing.
    if (run.exited && run.exitStatus == 0 && (!needsMarker || run.markerAt)) return true;
    std::fprintf(stderr, "%s: %s (exit status %d)\n%s\n", what,
                 !run.exited ? "timed out" : needsMarker && !run.markerAt ? "no first-frame line" : "failed",
                 run.exitStatus, tail(errorLog).c_str());
    return false;
}

struct Subjects {
    Samples demoExit{"demo, master URL, exit after --frames 1"};
    Samples demoSeen{"demo, master URL, first-frame line seen"};
    Samples demoReported{"demo, master URL, first frame as it reports it"};
    Samples demoSample{"demo, embedded sample by hash, exit"};
    Samples mpv{"mpv --frames=1 --no-audio, exit"};
    Samples playbin{"playbin3 program, exit at the first video buffer"};
};

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        // At the last entry find returns npos, which min turns into the end of the text. For
        // "/bin:/usr/bin" (13 characters) the ranges are 0 to 4 and 5 to 13, then start becomes 14
        // and the loop ends. An empty entry leaves the bare program name, looked up in the current
        // directory.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const auto candidate = std::filesystem::path(dirs.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

class Harness {
public:
    Harness(std::string work, const std::string& masterUrl, bool withMpv)
        : work_(std::move(work)), master_(masterUrl), withMpv_(withMpv) {
        std::filesystem::create_directories(work_);
    }

    void round(Subjects* into) {
        runDemo(into);
        if (withMpv_) runMpv(into);
        runPlaybin(into);
        runDemoSample(into);
    }

private:
    std::vector<std::string> demo(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), ZUVO_DEMO_BINARY);
        for (const char* option : {"--headless", "--no-audio", "--frames", "1"}) arguments.push_back(option);
        arguments.push_back("--out");
        arguments.push_back(work_ + "/demo-frames");
        return arguments;
    }

    void runDemo(Subjects* into) {
        const std::string log = work_ + "/demo.stderr";
        const auto run = zuvo::bench::runTimed(demo({master_}), "first frame rendered", log, kTimeout);
        if (!into) return;
        if (!succeeded("demo", run, true, log)) {
            ++into->demoExit.failures;
            return;
        }
        into->demoExit.values.push_back(run.exitAt);
        into->demoSeen.values.push_back(*run.markerAt);
        double reported = 0;
        const char* at = std::strstr(run.markerLine.c_str(), "first frame rendered");
        if (at && std::sscanf(at, "first frame rendered %lf", &reported) == 1) into->demoReported.values.push_back(reported);
    }

    void runDemoSample(Subjects* into) {
        const std::string log = work_ + "/demo-sample.stderr";
        const auto run = zuvo::bench::runTimed(demo({}), "first frame rendered", log, kTimeout);
        if (!into) return;
        if (succeeded("demo on its sample", run, true, log)) into->demoSample.values.push_back(run.exitAt);
        else ++into->demoSample.failures;
    }

    void runMpv(Subjects* into) {
        const std::string log = work_ + "/mpv.stderr";
        const auto run = zuvo::bench::runTimed({"mpv", "--no-config", "--vo=null", "--no-audio", "--frames=1", master_},
                                               "", log, kTimeout);
        if (!into) return;
        if (succeeded("mpv", run, false, log)) into->mpv.values.push_back(run.exitAt);
        else ++into->mpv.failures;
    }

    void runPlaybin(Subjects* into) {
        const std::string log = work_ + "/playbin3.stderr";
        const auto run = zuvo::bench::runTimed({ZUVO_PLAYBIN_BINARY, master_}, "first video buffer", log, kTimeout);
        if (!into) return;
        // The marker proves that a video buffer came, while the recorded time is the exit, which
        // follows the marker at once.
        if (succeeded("playbin3 program", run, true, log)) into->playbin.values.push_back(run.exitAt);
        else ++into->playbin.failures;
    }

    std::string work_;
    std::string master_;
    bool withMpv_;
};

void printTable(const Subjects& s) {
    std::printf("\n%-52s %9s %9s %6s\n", "seconds from spawn", "median", "min", "runs");
    for (const Samples* samples : {&s.demoExit, &s.demoSeen, &s.demoReported, &s.demoSample, &s.mpv, &s.playbin}) {
        std::printf("%-52s %9.3f %9.3f %6zu", samples->name.c_str(), samples->median(), samples->min(),
                    samples->values.size());
        if (samples->failures) std::printf("  (%d failed)", samples->failures);
        std::printf("\n");
    }
}

// Compares two medians. `measured` is false when either side has no successful run, as a median of
// 0 would otherwise pass for a time. The goal is kept both as a number and as text: 1.15 inclusive
// reads "<= 1.15", 1.0 exclusive reads "< 1.00".
zuvo::bench::BenchRow row(const std::string& what, const Samples& subject, const char* baselineName,
                          const Samples& baseline, double goal, bool inclusive) {
    zuvo::bench::BenchRow r;
    r.bench = kBench;
    r.row = what;
    r.subject = subject.median();
    r.measured = !subject.values.empty() && !baseline.values.empty();
    r.baselineName = baselineName;
    r.baseline = baseline.median();
    r.unit = "s";
    char text[16];
    std::snprintf(text, sizeof text, "%s %.2f", inclusive ? "<=" : "<", goal);
    r.goal = text;
    r.goalRatio = goal;
    r.goalInclusive = inclusive;
    return r;
}

// The loop stops one short of the end so that argv[i + 1] exists; a name given last, without a
// value, yields the fallback. The first occurrence wins, and text that is not a number becomes 0.
int intOption(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

std::string textOption(int argc, char** argv, const char* name, std::string fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = std::max(1, zuvo::bench::iterations(intOption(argc, argv, "--rounds", 7)));
    const int warmup = std::max(0, intOption(argc, argv, "--warmup", 1));
    const std::string work =
        textOption(argc, argv, "--work", (std::filesystem::canonical("/proc/self/exe").parent_path() / "startup-bench").string());
    const bool withMpv = onPath("mpv");
    if (!withMpv) std::printf("mpv skipped: not installed (scripts/install-bench-deps.sh installs it)\n");

    zuvo::bench::LocalMediaServer server(ZUVO_SAMPLE_MEDIA_DIR);
    Harness harness(work, server.url("hls/master.m3u8"), withMpv);
    const std::string loadBefore = loadAverage();
    std::printf("Start-up to the first picture of the three-quality HLS sample over loopback\n"
                "(%d rounds of demo, mpv, playbin3 program after %d warm-up), %u cpus, load %s\n",
                rounds, warmup, std::thread::hardware_concurrency(), loadBefore.c_str());
    std::fflush(stdout);

    for (int i = 0; i < warmup; ++i) harness.round(nullptr);
    Subjects subjects;
    for (int i = 0; i < rounds; ++i) harness.round(&subjects);
    printTable(subjects);
    std::printf("load after: %s\n\n", loadAverage().c_str());

    const auto rows = {
        row("start-up to first frame, whole process, demo / mpv", subjects.demoExit, "mpv", subjects.mpv, 1.0, false),
        // The playbin3 program ends the moment its first buffer arrives, so its exit is its first
        // frame: the demo's first-frame line, as the harness sees it, is the like moment.
        row("start-up to first frame, demo's first-frame line / playbin3 program", subjects.demoSeen,
            "playbin3 program", subjects.playbin, 1.15, true),
    };
    for (const auto& r : rows)
        std::printf("%-50s %6.2fx  goal %s: %s\n", r.row.c_str(), r.ratio(), r.goal.c_str(),
                    r.holds() ? "holds" : "missed");
    for (const auto& r : rows) zuvo::bench::printBenchRow(r);
    // Without mpv its row is only listed as skipped; the demo and playbin3 must have run.
    return subjects.demoExit.values.empty() || subjects.playbin.values.empty() ? 1 : 0;
}
