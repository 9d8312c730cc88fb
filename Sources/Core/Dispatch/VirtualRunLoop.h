#pragma once

#include "Core/Dispatch/MainLoop.h"

#include <atomic>
#include <functional>

namespace zuvo::dispatch {

/// The main loop on a test clock: time stands still until the test advances it, so
/// delayed work, timers and time-outs run deterministically and tests never sleep.
class VirtualRunLoop final : public MainLoop {
public:
    double now() const override;

    /// Runs every item due at the current virtual time, including the ones they post.
    /// Returns the number of items run.
    std::size_t runUntilIdle();

    /// Moves the clock forward by `seconds`, running each delayed item at its own due time,
    /// in time order, then everything due at the final time.
    void advance(double seconds);

    /// For work posted by other threads (network, media): runs due work and waits on the
    /// wall clock for more until `done()` holds or `wallTimeoutSeconds` pass. The virtual
    /// clock does not move. Returns whether `done()` held.
    bool runUntil(const std::function<bool()>& done, double wallTimeoutSeconds);

private:
    std::atomic<double> time_{0};
};

}  // namespace zuvo::dispatch
