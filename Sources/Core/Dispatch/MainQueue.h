#pragma once

#include "Core/Dispatch/MainLoop.h"
#include "Core/Dispatch/Queue.h"

#include <memory>

namespace zuvo::dispatch {

/// The one queue that carries everything the kit does on the main thread. It forwards to the
/// installed `MainLoop`: the host's `RunLoop`, or a test's `VirtualRunLoop`.
///
/// The main thread is always chosen explicitly, by `install` or `installOrAdopt` on that
/// thread. Using the queue before any loop is installed is a programming error, never a silent
/// choice of whichever thread came first (a network or media thread, typically): debug builds
/// stop with a message, release builds log the error to stderr and drop the work. After a loop
/// was uninstalled (`install(nullptr)`, at shutdown), late work from other threads is dropped.
class MainQueue final : public Queue {
public:
    static MainQueue& shared();

    /// Installs the loop that runs the main queue and makes the calling thread its loop thread,
    /// replacing any installed loop. Null uninstalls.
    static void install(std::shared_ptr<MainLoop> loop);

    /// For the kit's entry points that hosts call on their main thread: returns the installed
    /// loop, or, when none is installed, installs a new `RunLoop` driven by the calling thread
    /// (the host then drives it with `runPending()` or `run()`). Calling it on another thread
    /// than the installed loop's is the same error as using the queue without a loop; the loop
    /// is then returned unchanged.
    static std::shared_ptr<MainLoop> installOrAdopt();

    /// The installed loop, or null.
    static std::shared_ptr<MainLoop> loop();

    /// Any thread. Without a loop: the error described above.
    void async(std::function<void()> block) override;
    /// False while no loop is installed.
    bool isCurrent() const override;

    /// Runs `block` after `seconds` on the main loop's clock; the returned item cancels it.
    WorkItemPtr asyncAfter(double seconds, std::function<void()> block);
    void asyncAfter(double seconds, WorkItemPtr item);

    /// Seconds on the main loop's clock; 0 (and the error above) without a loop.
    double now() const;
};

inline MainQueue& mainQueue() { return MainQueue::shared(); }

/// True on the thread that drives the main loop.
bool isMainThread();

}  // namespace zuvo::dispatch
