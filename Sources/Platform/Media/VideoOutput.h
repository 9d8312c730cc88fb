#pragma once

#include "Platform/Media/VideoFrame.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace zuvo::media {

/// A player's frame output: the backend delivers each decoded frame here from its streaming
/// thread, and it passes the frame on to every attached sink (the player's layers). Thread-safe.
///
/// Sinks are not owned, nor referenced while frames flow: a streaming thread never holds a sink
/// alive, so a layer (and the player it holds) is destroyed on the thread that lets it go, the
/// main queue. In exchange a sink detaches itself before it is destroyed; `detach` waits for a
/// delivery to it in progress.
class VideoOutput {
public:
    /// Adds `sink` and hands it the latest frame, if there is one.
    void attach(FrameSink& sink);
    /// Removes `sink`. When this returns, no delivery to it is running or will start. A sink may
    /// detach itself, or another sink, from within `setFrame`.
    void detach(const FrameSink* sink);

    void deliver(const VideoFrame& frame);
    /// True when some sink is attached (a backend may skip converting frames otherwise).
    bool hasSinks() const;
    std::optional<VideoFrame> latestFrame() const;
    std::uint64_t frameCount() const;

private:
    bool isAttached(const FrameSink* sink) const;

    /// Held through each delivery, so that `detach` waits for it; recursive for the sinks that
    /// detach from within `setFrame`.
    mutable std::recursive_mutex sinksMutex_;
    std::vector<FrameSink*> sinks_;
    mutable std::mutex framesMutex_;
    std::optional<VideoFrame> latest_;
    std::uint64_t frameCount_ = 0;
};

}  // namespace zuvo::media
