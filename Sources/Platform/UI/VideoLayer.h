#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Platform/UI/Layer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace zuvo::ui {

enum class VideoGravity { resizeAspect, resizeAspectFill, resize };

/// One decoded picture in the renderer's pixel format (native-endian 32-bit xRGB words: B, G,
/// R, x bytes on this machine; video pixels are opaque): either converted once into a buffer of
/// its own, or the producer's own buffer kept as it is. Immutable once published.
class VideoFrame {
public:
    /// A frame with a buffer of its own, for `fill`.
    VideoFrame(int width, int height);
    /// The producer's pixels in the renderer's format, rows `stride` bytes apart, kept (not
    /// copied) while the frame lives.
    VideoFrame(int width, int height, int stride, std::shared_ptr<const std::uint8_t> pixels);
    ~VideoFrame();
    VideoFrame(const VideoFrame&) = delete;
    VideoFrame& operator=(const VideoFrame&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t serial() const { return serial_; }
    cairo_surface_t* surface() const { return surface_; }

    /// Converts RGBA rows (`stride` bytes apart) into this frame's own buffer.
    void fill(const std::uint8_t* rgba, int stride);
    bool ownsPixels() const { return !borrowed_; }

private:
    friend class VideoLayer;
    int width_, height_;
    std::uint64_t serial_ = 0;
    int leases_ = 0;  // readers holding the frame, counted under the layer's lock
    std::vector<std::uint32_t> pixels_;
    std::shared_ptr<const std::uint8_t> borrowed_;
    cairo_surface_t* surface_;
};

/// The layer that shows video: its content is the latest frame pushed into it, placed in
/// its bounds by the gravity. `setVideoFrame` may be called from any thread (the media
/// layer's streaming thread); frame observers are called on that thread.
class VideoLayer : public Layer {
public:
    static std::shared_ptr<VideoLayer> create();
    VideoLayer() = default;

    /// Copies an RGBA picture of `width` x `height` pixels with rows `stride` bytes apart.
    void setVideoFrame(int width, int height, int stride, const std::uint8_t* rgba);
    /// Shows a picture already in the renderer's format (see `VideoFrame`) without copying it:
    /// the layer keeps `pixels` while the frame is current or a reader holds it.
    void setNativeVideoFrame(int width, int height, int stride, std::shared_ptr<const std::uint8_t> pixels);
    void clearVideoFrame();
    /// The latest frame; it is not written to while a reader holds it.
    std::shared_ptr<const VideoFrame> currentFrame() const;
    /// Increases with every pushed or cleared frame.
    std::uint64_t frameSerial() const { return serial_.load(); }

    /// Called with the new serial after each frame change, on the pushing thread.
    AnyCancellable observeFrames(std::function<void(std::uint64_t serial)> observer);

    VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity);
    /// Where the current frame lies in the bounds (empty without a frame).
    Rect videoRect() const;

private:
    void publish(std::shared_ptr<VideoFrame> frame);
    void notify(std::uint64_t serial);

    // Shared with the leases handed out by `currentFrame`, which may outlive the layer.
    std::shared_ptr<std::mutex> mutex_ = std::make_shared<std::mutex>();
    std::shared_ptr<VideoFrame> current_;
    std::shared_ptr<VideoFrame> spare_;
    std::atomic<std::uint64_t> serial_{0};
    VideoGravity gravity_ = VideoGravity::resizeAspect;
    struct Observer {
        int id;
        std::function<void(std::uint64_t)> fn;
    };
    std::shared_ptr<std::vector<Observer>> observers_ = std::make_shared<std::vector<Observer>>();
    std::shared_ptr<std::mutex> observersMutex_ = std::make_shared<std::mutex>();
    int nextObserver_ = 1;
};

}  // namespace zuvo::ui
