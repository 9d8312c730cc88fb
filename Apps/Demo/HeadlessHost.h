#pragma once

#include "DemoScreen.h"
#include "FramePump.h"

#include <functional>
#include <string>

namespace zuvo::demo {

/// The demo without a window: the same main loop and rendering at 30 frames a second, with a
/// PNG file of the view written every `snapshotInterval` seconds into `outDir`. The first
/// picture is rendered as soon as it arrives rather than at the next tick: that is when a
/// viewer's wait ends.
class HeadlessHost {
public:
    HeadlessHost(std::string outDir, double snapshotInterval);

    /// Runs until `quit()` or a limit. `onSnapshot` runs after each PNG file with its path.
    void run(DemoScreen& screen, dispatch::RunLoop& loop, FrameCounter& counter, const RunLimits& limits);
    void quit() { quit_ = true; }

    std::function<void(const std::string& path)> onSnapshot;

private:
    /// Runs the main queue's work for one frame's time; until a picture has been shown, only
    /// until a new one can be (one arrives, or a layer holding one is shown), checked after
    /// each piece of work and every few milliseconds.
    void waitForFrame(DemoScreen& screen, dispatch::RunLoop& loop, const FrameCounter& counter);
    void snapshot(DemoScreen& screen);

    std::string outDir_;
    double snapshotInterval_;
    int snapshots_ = 0;
    std::uint64_t shownVideoSerial_ = 0;
    bool quit_ = false;
};

}  // namespace zuvo::demo
