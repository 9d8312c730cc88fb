/*
 * Keeps the newest frame and passes each delivery to the attached sinks on the delivering thread.
 * One lock guards the sink list, another the frame and its count. The frame lock may be taken
 * while the sink lock is held, never the reverse, so the two cannot block each other.
 */
#include "Platform/Media/VideoOutput.h"

#include <algorithm>

namespace zuvo::media {

void VideoOutput::attach(FrameSink& sink) {
    std::lock_guard lock(sinksMutex_);
    if (isAttached(&sink)) return;
    sinks_.push_back(&sink);
    // A sink attached to a paused player shows its picture at once.
    if (auto latest = latestFrame()) sink.setFrame(*latest);
}

void VideoOutput::detach(const FrameSink* sink) {
    std::lock_guard lock(sinksMutex_);
    std::erase(sinks_, sink);
}

bool VideoOutput::isAttached(const FrameSink* sink) const {
    return std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end();
}

void VideoOutput::deliver(const VideoFrame& frame) {
    {
        std::lock_guard lock(framesMutex_);
        latest_ = frame;
        ++frameCount_;
    }
    std::lock_guard lock(sinksMutex_);
    // A sink may attach or detach others from within setFrame, which would invalidate iterators
    // into sinks_.
    auto targets = sinks_;
    for (auto* sink : targets) {
        // One sink may have detached another meanwhile.
        if (isAttached(sink)) sink->setFrame(frame);
    }
}

bool VideoOutput::hasSinks() const {
    std::lock_guard lock(sinksMutex_);
    return !sinks_.empty();
}

std::optional<VideoFrame> VideoOutput::latestFrame() const {
    std::lock_guard lock(framesMutex_);
    return latest_;
}

std::uint64_t VideoOutput::frameCount() const {
    std::lock_guard lock(framesMutex_);
    return frameCount_;
}

}  // namespace zuvo::media
