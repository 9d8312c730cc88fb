#pragma once

#include "Core/Dispatch/MainLoop.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace zuvo::dispatch {

/// The main loop on the wall clock. A host drives it from its main thread, either with
/// `run()` until `stop()`, or by calling `runPending()` from its own event loop.
class RunLoop final : public MainLoop {
public:
    RunLoop();

    /// The main queue's loop when it is a `RunLoop` (the one `ZuvoPlayer::create` installs for a
    /// host that installed none), else null: the loop a host drives.
    static std::shared_ptr<RunLoop> installed();

    double now() const override;

    /// Runs work as it falls due until `stop()` is called (from any thread).
    void run();
    void stop();

    /// Runs every item that is due now, including items those items post for now. Never blocks.
    std::size_t runPending();

    /// Runs work for up to `seconds`, sleeping while nothing is due.
    void runFor(double seconds);

    /// Runs work until `done()` holds (checked after each item and on every wake-up) or
    /// `timeoutSeconds` pass. Returns whether `done()` held.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

private:
    void waitForWork(double untilTime);

    std::chrono::steady_clock::time_point origin_;
    std::atomic<bool> stopped_{false};
};

}  // namespace zuvo::dispatch
