/*
 * Turns one pixel of a decoded frame into a 0xRRGGBBAA number whatever its byte order; an empty
 * frame or outside coordinates give 0.
 */
#include "Platform/Media/VideoFrame.h"

namespace zuvo::media {

std::uint32_t VideoFrame::rgbaAt(int x, int y) const {
    if (isEmpty() || x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Widening before multiplying keeps large offsets from overflowing int.
    const std::uint8_t* p = pixels.get() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
    if (format == PixelFormat::bgrx) return (std::uint32_t(p[2]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[0]) << 8) | 0xFFu;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace zuvo::media
