// zuvo-inspect on large playlists over loopback, each run a whole process timed from outside
// with its peak resident memory: `m3u8` on a 61 MB media playlist (1.8 million segments) and
// `qualities` on a 20 MB master of 300,000 distinct variants and on a 61 MB one of 900,000 (near
// the 64 MiB limit of a body). Each row is the median of the runs; memory is given as a multiple
// of the playlist's size.
//
// Usage: InspectBenchmark [--runs N]   (BENCH_QUICK=1: one run)
#include "BenchRow.h"
#include "LocalMediaServer.h"
#include "QuickMode.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The default values, with ok false, are also the result when the process can't be started or
// waited for.
struct Run {
    bool ok = false;
    double seconds = 0;
    double peakBytes = 0;
};

/// Runs zuvo-inspect with its output thrown away; its peak memory from the kernel's account.
Run runInspect(const std::vector<std::string>& arguments) {
    // execv takes pointers to mutable characters. They point into the binary's name and the copied
    // arguments, so neither may change once its pointers are taken; the copies are therefore
    // complete before the loop starts.
    std::vector<char*> argv;
    std::string binary = ZUVO_INSPECT_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = arguments;
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // Everything that allocates is done before the fork, so the child only makes system calls. If
    // execv returns, it has failed, and _exit ends the child without flushing output buffers
    // inherited from the parent. Code 127 then makes the run count as failed.
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child. The total for all children would give the largest
    // peak so far, and a small run after a large one would inherit it.
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return {};
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Linux gives the peak in KiB, hence the factor.
    run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values: 1, 2, 3,
// 4 gives 3. No values give 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::uintmax_t writeMediaPlaylist(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:6\n#EXT-X-MEDIA-SEQUENCE:0\n";
    char line[64];
    // Each round adds 34 bytes, so 61,000,000 bytes take about 1.79 million segments.
    for (int i = 0; out.tellp() < 61000000; ++i) {
        out.write(line, std::snprintf(line, sizeof line, "#EXTINF:6.006,\nsegment-%07d.ts\n", i));
    }
    out << "#EXT-X-ENDLIST\n";
    // Closing writes out what is still buffered; asked for earlier, the size could come out too
    // small.
    out.close();
    return std::filesystem::file_size(file);
}

// An entry has 68 bytes, so 300,000 variants make 20.4 MB and 900,000 make 61.2 MB, still under 64
// MiB. Bandwidth and name both grow with the index, so no two variants are alike; at 900,000 the
// bandwidth ends at 999,999 and keeps its six digits.
std::uintmax_t writeMaster(const std::filesystem::path& file, int variants) {
    std::ofstream out(file, std::ios::binary);
    out << "#EXTM3U\n";
    char line[96];
    for (int i = 0; i < variants; ++i) {
        out.write(line, std::snprintf(line, sizeof line, "#EXT-X-STREAM-INF:BANDWIDTH=%d,RESOLUTION=1280x720\nv%06d.m3u8\n",
                                      100000 + i, i));
    }
    out.close();
    return std::filesystem::file_size(file);
}

void report(const char* row, double subject, const char* unit, const char* goal, double bound, bool measured) {
    zuvo::bench::BenchRow line;
    line.bench = "InspectBenchmark";
    line.row = row;
    line.subject = subject;
    line.unit = unit;
    line.goal = goal;
    line.goalRatio = bound;
    line.goalOnSubject = true;
    line.measured = measured;
    zuvo::bench::printBenchRow(line);
}

struct Measured {
    std::vector<double> seconds, peaks;
    bool ok = true;
};

// One failed run clears ok for the whole set, but the remaining runs still take place.
Measured measure(const std::vector<std::string>& arguments, int runs) {
    Measured measured;
    for (int i = 0; i < runs; ++i) {
        const Run run = runInspect(arguments);
        measured.ok = measured.ok && run.ok;
        measured.seconds.push_back(run.seconds);
        measured.peaks.push_back(run.peakBytes);
    }
    return measured;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = zuvo::bench::quickMode() ? 1 : 3;
    // The bound leaves room for a value, so a trailing "--runs" is ignored. A value that isn't a
    // number reads as 0 and is raised to 1. A given count also overrides quick mode.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    // The process id keeps benchmarks that run at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("zuvo-inspect-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const double mediaBytes = static_cast<double>(writeMediaPlaylist(folder / "media.m3u8"));
    const double masterBytes = static_cast<double>(writeMaster(folder / "master.m3u8", 300000));
    const double largeMasterBytes = static_cast<double>(writeMaster(folder / "large-master.m3u8", 900000));
    {
        // The inner scope stops the server before the folder it serves is deleted.
        zuvo::bench::LocalMediaServer server(folder.string());
        // Under the default limit of 10 seconds a slow run would end as a failure instead of a
        // measured time.
        const auto media = measure({"m3u8", "--timeout", "120", server.url("media.m3u8")}, runs);
        const auto master = measure({"qualities", "--timeout", "120", server.url("master.m3u8")}, runs);
        const auto largeMaster = measure({"qualities", "--timeout", "120", server.url("large-master.m3u8")}, runs);
        std::printf("m3u8 on %.0f bytes: %.2f s, peak %.0f MB; qualities on %.0f bytes: %.2f s, peak %.0f MB; "
                    "on %.0f bytes: %.2f s, peak %.0f MB\n",
                    mediaBytes, median(media.seconds), median(media.peaks) / 1e6, masterBytes,
                    median(master.seconds), median(master.peaks) / 1e6, largeMasterBytes,
                    median(largeMaster.seconds), median(largeMaster.peaks) / 1e6);
        // A ratio: a peak of 305 MB on 61 MB of playlist gives 5, which meets the goal of less
        // than 8.
        report("zuvo-inspect m3u8 URL, 61 MB media playlist: peak memory over its size", median(media.peaks) / mediaBytes,
               "x", "< 8", 8, media.ok);
        report("zuvo-inspect m3u8 URL, 61 MB media playlist: wall time", median(media.seconds), "s", "< 5", 5, media.ok);
        report("zuvo-inspect qualities, 300,000-variant master: wall time", median(master.seconds), "s", "< 1", 1,
               master.ok);
        report("zuvo-inspect qualities, 300,000-variant master: peak memory over its size",
               median(master.peaks) / masterBytes, "x", "< 8", 8, master.ok);
        report("zuvo-inspect qualities, 900,000-variant master (61 MB): wall time", median(largeMaster.seconds), "s",
               "< 1", 1, largeMaster.ok);
        report("zuvo-inspect qualities, 900,000-variant master (61 MB): peak memory over its size",
               median(largeMaster.peaks) / largeMasterBytes, "x", "< 8", 8, largeMaster.ok);
    }
    std::filesystem::remove_all(folder);
    // The exit code doesn't depend on the goals; the outcome is only in the printed rows.
    return 0;
}
