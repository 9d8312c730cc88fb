#include "FramePump.h"

namespace zuvo::demo {

bool treeShowsVideo(const ui::Layer& layer) {
    if (const auto* video = dynamic_cast<const ui::VideoLayer*>(&layer); video && video->currentFrame()) return true;
    for (const auto& sublayer : layer.sublayers())
        if (treeShowsVideo(*sublayer)) return true;
    return false;
}

void FrameCounter::rendered(DemoScreen& screen) {
    if (screen.lastRenderChanged()) ++frames_;
    if (afterRender) afterRender();
    if (!sawVideo_ && treeShowsVideo(screen.window()->layer())) {
        sawVideo_ = true;
        if (onFirstVideoFrame) onFirstVideoFrame();
    }
}

}  // namespace zuvo::demo
