#pragma once

#include "DemoScreen.h"
#include "FramePump.h"

#include <functional>
#include <string>

namespace zuvo::demo {

/// The demo without a window: the same main loop and rendering at 30 frames a second, with a
/// PNG file of the view written every `snapshotInterval` seconds into `outDir`.
class HeadlessHost {
public:
    HeadlessHost(std::string outDir, double snapshotInterval);

    /// Runs until `quit()` or a limit. `onSnapshot` runs after each PNG file with its path.
    void run(DemoScreen& screen, dispatch::RunLoop& loop, FrameCounter& counter, const RunLimits& limits);
    void quit() { quit_ = true; }

    std::function<void(const std::string& path)> onSnapshot;

private:
    void snapshot(DemoScreen& screen);

    std::string outDir_;
    double snapshotInterval_;
    int snapshots_ = 0;
    bool quit_ = false;
};

}  // namespace zuvo::demo
