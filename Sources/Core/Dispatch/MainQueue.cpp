/*
 * Forwards the main queue's work to one installed loop, kept in file-level state under a mutex.
 * Posting and reading the clock go through `loopForUse`, which copies the loop's pointer under the
 * lock and uses it after release, so a loop replaced meanwhile stays alive for that call. A
 * missing loop is reported only if none was ever installed.
 */
#include "Core/Dispatch/MainQueue.h"

#include "Core/Dispatch/RunLoop.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zuvo::dispatch {
namespace {

std::mutex installMutex;
std::shared_ptr<MainLoop> installedLoop;
// Stays true after an uninstall, which tells late work at shutdown from use before any install.
bool everInstalled = false;

void reportMisuse(const char* message) {
    std::fprintf(stderr, "zuvo: error: %s\n", message);
    std::fflush(stderr);
#ifndef NDEBUG
    std::abort();
#endif
}

constexpr const char* kNoLoop =
    "the main queue was used before a main loop was installed; call MainQueue::install or "
    "MainQueue::installOrAdopt on the main thread first";

// The installed loop; reports the error when none was ever installed.
std::shared_ptr<MainLoop> loopForUse() {
    std::shared_ptr<MainLoop> loop;
    bool misuse;
    {
        std::lock_guard lock(installMutex);
        loop = installedLoop;
        misuse = !loop && !everInstalled;
    }
    if (misuse) reportMisuse(kNoLoop);
    return loop;
}

}  // namespace

MainQueue& MainQueue::shared() {
    static MainQueue queue;
    return queue;
}

void MainQueue::install(std::shared_ptr<MainLoop> loop) {
    // The thread is adopted before the loop is published, so other threads don't find an installed
    // loop without its thread.
    if (loop) loop->adoptCurrentThread();
    std::lock_guard lock(installMutex);
    if (loop) everInstalled = true;
    installedLoop = std::move(loop);
}

std::shared_ptr<MainLoop> MainQueue::installOrAdopt() {
    std::shared_ptr<MainLoop> loop;
    {
        // Checking and installing under one lock keeps two callers from each installing a loop.
        std::lock_guard lock(installMutex);
        if (!installedLoop) {
            installedLoop = std::make_shared<RunLoop>();
            installedLoop->adoptCurrentThread();
            everInstalled = true;
        }
        loop = installedLoop;
    }
    if (!loop->isLoopThread()) {
        reportMisuse("MainQueue::installOrAdopt was called on another thread than the one that drives "
                     "the installed main loop");
    }
    return loop;
}

std::shared_ptr<MainLoop> MainQueue::loop() {
    std::lock_guard lock(installMutex);
    return installedLoop;
}

void MainQueue::async(std::function<void()> block) {
    if (auto loop = loopForUse()) loop->post(WorkItem::create(std::move(block)));
}

bool MainQueue::isCurrent() const {
    // Uses `loop()` rather than `loopForUse()`, so asking before an install is no misuse.
    auto installed = loop();
    return installed && installed->isLoopThread();
}

WorkItemPtr MainQueue::asyncAfter(double seconds, std::function<void()> block) {
    auto item = WorkItem::create(std::move(block));
    // The item is returned even when no loop took it; it then never runs.
    asyncAfter(seconds, item);
    return item;
}

void MainQueue::asyncAfter(double seconds, WorkItemPtr item) {
    if (auto loop = loopForUse()) loop->post(std::move(item), seconds);
}

double MainQueue::now() const {
    auto loop = loopForUse();
    return loop ? loop->now() : 0;
}

bool isMainThread() { return MainQueue::shared().isCurrent(); }

}  // namespace zuvo::dispatch
