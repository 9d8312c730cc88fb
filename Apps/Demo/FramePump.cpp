/*
 * Walks a layer tree to find what video is visible, and counts renders by what they changed. Both
 * walks skip a hidden or transparent layer together with everything below it.
 */
#include "FramePump.h"

namespace zuvo::demo {

std::uint64_t shownVideoSerial(const ui::Layer& layer) {
    if (layer.isHidden() || layer.presentationOpacity() <= 0) return 0;
    std::uint64_t serial = 0;
    // Adding the serials up lets one number stand for several video layers.
    if (const auto* video = dynamic_cast<const ui::VideoLayer*>(&layer)) serial += video->frameSerial();
    for (const auto& sublayer : layer.sublayers()) serial += shownVideoSerial(*sublayer);
    return serial;
}

std::optional<ui::Size> shownVideoSize(const ui::Layer& layer) {
    if (layer.isHidden() || layer.presentationOpacity() <= 0) return std::nullopt;
    if (const auto* video = dynamic_cast<const ui::VideoLayer*>(&layer))
        if (const auto frame = video->currentFrame()) return ui::Size{double(frame->width()), double(frame->height())};
    for (const auto& sublayer : layer.sublayers())
        if (auto size = shownVideoSize(*sublayer)) return size;
    return std::nullopt;
}

void FrameCounter::rendered(DemoScreen& screen) {
    const bool changed = screen.lastRenderChanged();
    if (changed) ++frames_;
    if (afterRender) afterRender();
    // The first picture counts as video frame 1. After it, any render that changed something
    // counts, even if only the controls moved.
    if (!sawVideo_ && screen.lastRenderShowedVideo()) {
        sawVideo_ = true;
        ++videoFrames_;
        if (onFirstVideoFrame) onFirstVideoFrame();
    } else if (sawVideo_ && changed) {
        ++videoFrames_;
    }
}

}  // namespace zuvo::demo
