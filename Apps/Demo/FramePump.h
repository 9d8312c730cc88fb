#pragma once

#include "DemoScreen.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace zuvo::demo {

/// When a run of the demo ends by itself: after a number of seconds or of rendered video
/// frames (counted from the first one that shows a picture).
struct RunLimits {
    std::optional<double> seconds;
    std::optional<long> videoFrames;
};

/// Counts the frames that showed something new and tells when the first video picture was
/// rendered.
class FrameCounter {
public:
    /// Call after each render; `onFirstVideoFrame` runs once, at the first render that put a
    /// decoded picture on the screen (a picture in a hidden layer does not count).
    void rendered(DemoScreen& screen);
    long frames() const { return frames_; }
    /// The rendered frames from the first one showing a picture on.
    long videoFrames() const { return videoFrames_; }
    bool sawVideo() const { return sawVideo_; }
    /// Whether `limits` ask for no more frames than have been rendered.
    bool reached(const RunLimits& limits) const { return limits.videoFrames && videoFrames_ >= *limits.videoFrames; }

    std::function<void()> onFirstVideoFrame;
    /// Runs after every render.
    std::function<void()> afterRender;

private:
    long frames_ = 0;
    long videoFrames_ = 0;
    bool sawVideo_ = false;
};

/// Changes with every picture pushed into a video layer of the tree that is shown (neither it
/// nor an ancestor hidden or transparent), and when such a layer is shown or hidden.
std::uint64_t shownVideoSerial(const ui::Layer& layer);

/// The size of the picture in the first shown video layer of the tree that holds one.
std::optional<ui::Size> shownVideoSize(const ui::Layer& layer);

}  // namespace zuvo::demo
