#pragma once

#include "Platform/Media/VideoFrame.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zuvo::media {

/// A player's frame output: the backend delivers each decoded frame here from its streaming
/// thread, and it passes the frame on to every attached sink (the player's layers). Thread-safe.
class VideoOutput {
public:
    /// Adds `sink` and hands it the latest frame, if there is one.
    void attach(const std::shared_ptr<FrameSink>& sink);
    void detach(const FrameSink* sink);

    void deliver(const VideoFrame& frame);
    /// True when some sink is attached (a backend may skip converting frames otherwise).
    bool hasSinks() const;
    std::optional<VideoFrame> latestFrame() const;
    std::uint64_t frameCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<FrameSink>> sinks_;
    std::optional<VideoFrame> latest_;
    std::uint64_t frameCount_ = 0;
};

}  // namespace zuvo::media
