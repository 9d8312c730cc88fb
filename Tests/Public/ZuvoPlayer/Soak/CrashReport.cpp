#include "CrashReport.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define ZUVO_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUVO_SOAK_ASAN 1
#endif
#endif

namespace zuvo::soak {
namespace {

std::function<void()>* crashReport = nullptr;

void onFatalSignal(int signal) {
    // Not async-signal-safe, and need not be: the process is dying, and what it was doing last
    // is worth the risk of a garbled report.
    std::fprintf(stderr, "\nzuvo-soak: CRASH: signal %d (%s); the crashing thread:\n", signal, strsignal(signal));
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    if (crashReport && *crashReport) (*crashReport)();
    std::fflush(stderr);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void reportOnCrash(std::function<void()> report) {
    static std::function<void()> stored;
    stored = std::move(report);
    crashReport = &stored;
#ifdef ZUVO_SOAK_ASAN
    const int signals[] = {SIGABRT};
#else
    const int signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
#endif
    for (int signal : signals) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace zuvo::soak
