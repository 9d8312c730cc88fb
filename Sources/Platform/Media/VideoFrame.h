#pragma once

#include "Platform/Media/Time.h"

#include <cstdint>
#include <memory>

namespace zuvo::media {

/// How the bytes of a pixel lie in memory.
enum class PixelFormat {
    rgba,  // R, G, B, A
    bgrx,  // B, G, R, unused: the view toolkit's native format on this machine, shown as it is
};

/// One decoded picture: four bytes a pixel in `format`, rows `stride` bytes apart. The bytes
/// are shared, read-only, and stay valid while any copy of the frame exists (for the GStreamer
/// backend they are the pipeline's own buffer, not a copy).
struct VideoFrame {
    PixelFormat format = PixelFormat::rgba;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::shared_ptr<const std::uint8_t> pixels;
    Time presentationTime;

    bool isEmpty() const { return !pixels || width <= 0 || height <= 0; }
    /// The RGBA value of one pixel (0xRRGGBBAA; opaque for `bgrx`), for tests and diagnostics.
    std::uint32_t rgbaAt(int x, int y) const;
};

/// Receives the latest frame of a player. Called on a streaming thread; implementations are
/// thread-safe and return quickly.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void setFrame(const VideoFrame& frame) = 0;
};

}  // namespace zuvo::media
