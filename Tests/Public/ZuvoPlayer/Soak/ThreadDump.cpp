/*
 * Prints the stack of each thread listed in /proc/self/task by making that thread unwind itself in
 * a signal handler. The handler has to be installed by `prepareThreadDump` first, since the
 * default action of SIGUSR2 ends the process. `printThreads` then takes the threads one after
 * another: it signals one and polls the shared `unwound` flag before going on to the next.
 */
#include "ThreadDump.h"

#include <dirent.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace zuvo::soak {
namespace {

constexpr int dumpSignal = SIGUSR2;
std::atomic<bool> unwound{false};

pid_t currentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

void unwindHere() {
    void* frames[64];
    int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

// The stack goes straight to the descriptor, without allocating memory for the symbols. The flag
// is set last, so the waiting thread goes on only after the stack is written.
void onDumpSignal(int) {
    unwindHere();
    unwound = true;
}

std::string readFirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

/// The state letter from /proc/.../stat (after the parenthesised name, which may hold spaces).
std::string schedulerState(const std::string& task) {
    auto stat = readFirstLine(task + "/stat");
    // The last parenthesis is searched because the name may hold some too: "42 (a) b) S 1" gives
    // "S", two places after it.
    auto close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? "?" : stat.substr(close + 2, 1);
}

void printThread(const std::string& task, pid_t tid) {
    std::fprintf(stderr, "--- thread %d \"%s\" state %s wchan %s\n", tid, readFirstLine(task + "/comm").c_str(),
                 schedulerState(task).c_str(), readFirstLine(task + "/wchan").c_str());
    // The handler writes past stdio's buffer, so the heading is flushed to come out before its
    // stack.
    std::fflush(stderr);
    if (tid == currentThreadId()) {
        unwindHere();
        return;
    }
    // Cleared before the signal is sent; otherwise the previous thread's answer would count for
    // this one.
    unwound = false;
    // This fails, for instance, when the thread has ended since the directory was read.
    if (syscall(SYS_tgkill, getpid(), tid, dumpSignal) != 0) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!unwound && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!unwound) std::fprintf(stderr, "    (no stack: the thread did not take the signal)\n");
}

}  // namespace

void prepareThreadDump() {
    void* frames[4];
    backtrace(frames, 4);
    struct sigaction action {};
    action.sa_handler = onDumpSignal;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(dumpSignal, &action, nullptr);
}

void printThreads() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return;
    while (auto* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        printThread(std::string("/proc/self/task/") + entry->d_name, static_cast<pid_t>(std::atoi(entry->d_name)));
    }
    closedir(tasks);
    std::fflush(stderr);
}

}  // namespace zuvo::soak
