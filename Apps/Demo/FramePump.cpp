/*
 * Sums picture serials over the visible layers, and counts frames from what the screen says of its
 * last render.
 */
#include "FramePump.h"

namespace zuvo::demo {

std::uint64_t shownVideoSerial(const ui::Layer& layer) {
    if (layer.isHidden() || layer.presentationOpacity() <= 0) return 0;
    std::uint64_t serial = 0;
    if (const auto* video = dynamic_cast<const ui::VideoLayer*>(&layer)) serial += video->frameSerial();
    // A hidden layer returned before this point, so its whole subtree adds nothing.
    for (const auto& sublayer : layer.sublayers()) serial += shownVideoSerial(*sublayer);
    return serial;
}

void FrameCounter::rendered(DemoScreen& screen) {
    const bool changed = screen.lastRenderChanged();
    if (changed) ++frames_;
    if (afterRender) afterRender();
    // The first picture counts even if the render reports no change; later frames need one.
    if (!sawVideo_ && screen.lastRenderShowedVideo()) {
        sawVideo_ = true;
        ++videoFrames_;
        if (onFirstVideoFrame) onFirstVideoFrame();
    } else if (sawVideo_ && changed) {
        ++videoFrames_;
    }
}

}  // namespace zuvo::demo
