/*
 * Drives the demo without a display: each turn waits on the loop, renders, lets the counter judge
 * the result and perhaps writes a PNG. The counter's sawVideo steers the wait, which is cut short
 * by a new picture until one has been shown and lasts a full frame afterwards.
 */
#include "HeadlessHost.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace zuvo::demo {
namespace {

constexpr double kFrame = 1.0 / 30;
/// How often the loop looks for a new picture pushed from another thread while none has been
/// shown.
constexpr double kPictureCheck = 0.002;

}  // namespace

HeadlessHost::HeadlessHost(std::string outDir, double snapshotInterval)
    : outDir_(std::move(outDir)), snapshotInterval_(snapshotInterval) {}

void HeadlessHost::run(DemoScreen& screen, dispatch::RunLoop& loop, FrameCounter& counter, const RunLimits& limits) {
    std::error_code ec;
    std::filesystem::create_directories(outDir_, ec);
    const double start = loop.now();
    double nextSnapshot = start + snapshotInterval_;
    while (!quit_) {
        waitForFrame(screen, loop, counter);
        screen.render();
        counter.rendered(screen);
        const double now = loop.now();
        if (now >= nextSnapshot) {
            snapshot(screen);
            // Counting from now drops missed snapshots: with an interval of 1 s, one due at 2.0
            // but taken at 3.4 puts the next at 4.4.
            nextSnapshot = now + snapshotInterval_;
        }
        if (counter.reached(limits)) break;
        if (limits.seconds && now - start >= *limits.seconds) break;
    }
    snapshot(screen);  // what the view showed at the end
}

void HeadlessHost::waitForFrame(DemoScreen& screen, dispatch::RunLoop& loop, const FrameCounter& counter) {
    if (counter.sawVideo()) {
        loop.runFor(kFrame);
        return;
    }
    const auto& tree = screen.window()->layer();
    const auto newPicture = [&] { return shownVideoSerial(tree) != shownVideoSerial_; };
    const double end = loop.now() + kFrame;
    // The time left is measured against a fixed end, so the short waits together last about one
    // frame, 33 ms.
    for (double left = kFrame; left > 0 && !newPicture(); left = end - loop.now())
        loop.runUntil(newPicture, std::min(left, kPictureCheck));
    // Stored after a timeout too, so the next wait compares with what this render shows.
    shownVideoSerial_ = shownVideoSerial(tree);
}

void HeadlessHost::snapshot(DemoScreen& screen) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", ++snapshots_);
    const std::string path = (std::filesystem::path(outDir_) / name).string();
    if (screen.writePng(path) && onSnapshot) onSnapshot(path);
}

}  // namespace zuvo::demo
