/*
 * Runs a child program with its standard output on a pipe and records when a marked line came out
 * and when the child ended. runTimed spawns the child, then alternates poll and read until end of
 * file or the time-out. Each chunk goes to scanLines, which leaves an unfinished line in the
 * pending buffer for the next chunk to complete. Every time is counted from one steady-clock start
 * taken just before the spawn.
 */
#include "TimedProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace zuvo::bench {
namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// Takes the complete lines out of `pending`, noting the first one with the marker.
void scanLines(std::string& pending, const std::string& marker, double now, TimedRun& run) {
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        // The first match wins, since markerAt is set once; an empty marker would match any line,
        // so it is ruled out.
        if (!run.markerAt && !marker.empty() && line.find(marker) != std::string::npos) {
            run.markerAt = now;
            run.markerLine = line;
        }
    }
}

}  // namespace

TimedRun runTimed(const std::vector<std::string>& argv, const std::string& marker, const std::string& errorLog,
                  double timeoutSeconds) {
    TimedRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never report end of file after the child
    // exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }

    std::string pending;
    char buffer[4096];
    bool open = true;
    while (open) {
        const double left = timeoutSeconds - since(start);
        if (left <= 0) break;
        pollfd watched{out[0], POLLIN, 0};
        // The cast truncates, so 0.0004 s left gives 0 + 1 = 1 ms instead of a busy loop. A
        // time-out or an interrupted poll goes back to the check of the time left.
        if (poll(&watched, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            open = false;
            break;
        }
        const double now = since(start);
        run.output.append(buffer, static_cast<std::size_t>(n));
        pending.append(buffer, static_cast<std::size_t>(n));
        scanLines(pending, marker, now, run);
    }
    close(out[0]);
    if (open) kill(pid, SIGKILL);  // timed out
    int status = 0;
    // Reaps the child on both paths; after SIGKILL, WIFEXITED is false and the status becomes -1.
    waitpid(pid, &status, 0);
    run.exitAt = since(start);
    run.exited = !open;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace zuvo::bench
