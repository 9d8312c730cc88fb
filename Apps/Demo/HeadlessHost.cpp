#include "HeadlessHost.h"

#include <cstdio>
#include <filesystem>

namespace zuvo::demo {

HeadlessHost::HeadlessHost(std::string outDir, double snapshotInterval)
    : outDir_(std::move(outDir)), snapshotInterval_(snapshotInterval) {}

void HeadlessHost::run(DemoScreen& screen, dispatch::RunLoop& loop, FrameCounter& counter, const RunLimits& limits) {
    std::error_code ec;
    std::filesystem::create_directories(outDir_, ec);
    constexpr double kFrame = 1.0 / 30;
    const double start = loop.now();
    double nextSnapshot = start + snapshotInterval_;
    while (!quit_) {
        loop.runFor(kFrame);
        screen.render();
        counter.rendered(screen);
        const double now = loop.now();
        if (now >= nextSnapshot) {
            snapshot(screen);
            nextSnapshot = now + snapshotInterval_;
        }
        if (limits.frames && counter.frames() >= *limits.frames) break;
        if (limits.seconds && now - start >= *limits.seconds) break;
    }
    snapshot(screen);  // what the view showed at the end
}

void HeadlessHost::snapshot(DemoScreen& screen) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", ++snapshots_);
    const std::string path = (std::filesystem::path(outDir_) / name).string();
    if (screen.writePng(path) && onSnapshot) onSnapshot(path);
}

}  // namespace zuvo::demo
