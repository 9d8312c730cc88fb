#pragma once

#include "Core/Dispatch/MainLoop.h"
#include "Core/Dispatch/Queue.h"

#include <memory>

namespace zuvo::dispatch {

/// The one queue that carries everything the kit does on the main thread. It forwards to
/// the installed `MainLoop`: the host's `RunLoop`, or a test's `VirtualRunLoop`.
class MainQueue final : public Queue {
public:
    static MainQueue& shared();

    /// Installs the loop that runs the main queue, and makes the calling thread its loop thread.
    static void install(std::shared_ptr<MainLoop> loop);
    /// The installed loop; a `RunLoop` driven by the first caller's thread when none was installed.
    static std::shared_ptr<MainLoop> loop();

    void async(std::function<void()> block) override;
    bool isCurrent() const override;

    /// Runs `block` after `seconds`; the returned item cancels it.
    WorkItemPtr asyncAfter(double seconds, std::function<void()> block);
    void asyncAfter(double seconds, WorkItemPtr item);

    /// Seconds on the main loop's clock.
    double now() const;
};

inline MainQueue& mainQueue() { return MainQueue::shared(); }

/// True on the thread that drives the main loop.
bool isMainThread();

}  // namespace zuvo::dispatch
