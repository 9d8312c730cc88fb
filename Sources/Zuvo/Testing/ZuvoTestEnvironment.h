#pragma once

#include "Core/Dispatch/VirtualRunLoop.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"

#include <memory>
#include <string>

namespace zuvo::testing {

/// What a host's test needs to drive a `ZuvoPlayer` deterministically: a main loop on a virtual
/// clock (nothing runs until the test steps it) and the simulated media backend (no pipeline,
/// no network: the test says what an asset holds and when an item is ready). Make one per test
/// on the thread that runs the test, before the player; it restores the defaults when it goes.
class ZuvoTestEnvironment {
public:
    ZuvoTestEnvironment();
    ~ZuvoTestEnvironment();
    ZuvoTestEnvironment(const ZuvoTestEnvironment&) = delete;
    ZuvoTestEnvironment& operator=(const ZuvoTestEnvironment&) = delete;

    /// Runs every piece of main-queue work due now, including what it posts.
    void runUntilIdle() { loop_->runUntilIdle(); }
    /// Moves the clock by `seconds`, running the work that falls due on the way.
    void advance(double seconds) { loop_->advance(seconds); }
    double now() const { return loop_->now(); }

    /// Assets made at `url` from now on hold a playable video of `durationSeconds`.
    void scriptPlayable(const std::string& url, double durationSeconds, double width = 640, double height = 360);
    /// The simulated player of the engine made last, or null when none was made.
    media::SimulatedPlayer* lastPlayer() const;
    /// Makes the last player's item ready with `durationSeconds`, then runs until idle.
    void makeReady(double durationSeconds);

    media::SimulatedBackend& media() const { return *media_; }
    dispatch::VirtualRunLoop& loop() const { return *loop_; }

private:
    std::shared_ptr<dispatch::VirtualRunLoop> loop_;
    std::shared_ptr<media::SimulatedBackend> media_;
};

}  // namespace zuvo::testing
