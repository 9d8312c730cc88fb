#pragma once

#include "Platform/Media/Time.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zuvo::media {

/// One decoded picture: RGBA bytes (R, G, B, A in memory order, straight alpha), rows of
/// `stride` bytes. The pixels are shared and never changed after delivery.
struct VideoFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;
    Time presentationTime;

    bool isEmpty() const { return !pixels || width <= 0 || height <= 0; }
};

/// Receives the latest frame of a player. Called on a streaming thread; implementations are
/// thread-safe and return quickly (keep the frame, draw later).
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void setFrame(const VideoFrame& frame) = 0;
};

}  // namespace zuvo::media
