#include "Platform/Media/VideoOutput.h"

#include <algorithm>

namespace zuvo::media {

void VideoOutput::attach(const std::shared_ptr<FrameSink>& sink) {
    std::optional<VideoFrame> latest;
    {
        std::lock_guard lock(mutex_);
        sinks_.push_back(sink);
        latest = latest_;
    }
    // A sink attached to a paused player shows its picture at once.
    if (latest) sink->setFrame(*latest);
}

void VideoOutput::detach(const FrameSink* sink) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [sink](const std::weak_ptr<FrameSink>& w) {
        auto s = w.lock();
        return !s || s.get() == sink;
    });
}

void VideoOutput::deliver(const VideoFrame& frame) {
    std::vector<std::shared_ptr<FrameSink>> targets;
    {
        std::lock_guard lock(mutex_);
        latest_ = frame;
        ++frameCount_;
        for (auto& weak : sinks_) {
            if (auto sink = weak.lock()) targets.push_back(std::move(sink));
        }
    }
    // Outside the lock: a sink may detach itself while receiving.
    for (auto& sink : targets) sink->setFrame(frame);
}

bool VideoOutput::hasSinks() const {
    std::lock_guard lock(mutex_);
    return std::any_of(sinks_.begin(), sinks_.end(), [](const auto& w) { return !w.expired(); });
}

std::optional<VideoFrame> VideoOutput::latestFrame() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

std::uint64_t VideoOutput::frameCount() const {
    std::lock_guard lock(mutex_);
    return frameCount_;
}

}  // namespace zuvo::media
