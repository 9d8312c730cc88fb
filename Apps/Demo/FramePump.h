#pragma once

#include "DemoScreen.h"

#include <functional>
#include <optional>

namespace zuvo::demo {

/// When a run of the demo ends by itself: after a number of seconds or of rendered frames.
struct RunLimits {
    std::optional<double> seconds;
    std::optional<long> frames;
};

/// Counts the frames that showed something new and tells when the first video picture was
/// rendered.
class FrameCounter {
public:
    /// Call after each render; `onFirstVideoFrame` runs once, at the first render that shows a
    /// decoded picture.
    void rendered(DemoScreen& screen);
    long frames() const { return frames_; }
    bool sawVideo() const { return sawVideo_; }

    std::function<void()> onFirstVideoFrame;
    /// Runs after every render.
    std::function<void()> afterRender;

private:
    long frames_ = 0;
    bool sawVideo_ = false;
};

/// Whether any video layer in the tree has received a picture.
bool treeShowsVideo(const ui::Layer& layer);

}  // namespace zuvo::demo
