#include "Core/Dispatch/MainQueue.h"

#include "Core/Dispatch/RunLoop.h"

#include <mutex>

namespace zuvo::dispatch {
namespace {

std::mutex installMutex;
std::shared_ptr<MainLoop> installedLoop;

}  // namespace

MainQueue& MainQueue::shared() {
    static MainQueue queue;
    return queue;
}

void MainQueue::install(std::shared_ptr<MainLoop> loop) {
    if (loop) loop->adoptCurrentThread();
    std::lock_guard lock(installMutex);
    installedLoop = std::move(loop);
}

std::shared_ptr<MainLoop> MainQueue::loop() {
    std::lock_guard lock(installMutex);
    if (!installedLoop) installedLoop = std::make_shared<RunLoop>();
    return installedLoop;
}

void MainQueue::async(std::function<void()> block) { loop()->post(WorkItem::create(std::move(block))); }

bool MainQueue::isCurrent() const { return loop()->isLoopThread(); }

WorkItemPtr MainQueue::asyncAfter(double seconds, std::function<void()> block) {
    auto item = WorkItem::create(std::move(block));
    asyncAfter(seconds, item);
    return item;
}

void MainQueue::asyncAfter(double seconds, WorkItemPtr item) { loop()->post(std::move(item), seconds); }

double MainQueue::now() const { return loop()->now(); }

bool isMainThread() { return MainQueue::shared().isCurrent(); }

}  // namespace zuvo::dispatch
