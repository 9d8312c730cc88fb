/*
 * Passes video pictures from a pushing thread to readers on other threads. Each push makes a
 * frame, either converted from RGBA or wrapped around the producer's buffer; `publish` swaps it in
 * under the lock with a new serial, then notifies observers with the lock released. Readers take a
 * lease through `currentFrame`, and a frame's own buffer is written again only when its lease
 * count is zero, so one spare buffer can serve successive conversions.
 */
#include "Platform/UI/VideoLayer.h"

#include "Platform/UI/SceneRevision.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace zuvo::ui {

VideoFrame::VideoFrame(int width, int height)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height)) {
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()), CAIRO_FORMAT_RGB24,
                                                   width, height, width * 4);
}

VideoFrame::VideoFrame(int width, int height, int stride, std::shared_ptr<const std::uint8_t> pixels)
    : width_(width), height_(height), borrowed_(std::move(pixels)) {
    // Only read from: cairo draws from a source surface without writing to it.
    auto* data = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(borrowed_.get()));
    surface_ = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, width, height, stride);
}

VideoFrame::~VideoFrame() { cairo_surface_destroy(surface_); }

static_assert(std::endian::native == std::endian::little, "the frame conversion assumes a little-endian machine");

void VideoFrame::fill(const std::uint8_t* rgba, int stride) {
    // R, G, B, A bytes become one native-endian 0xAARRGGBB word, opaque; written so that
    // the compiler turns it into vector shuffles.
    const int width = width_, height = height_;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* __restrict src = rgba + std::size_t(y) * std::size_t(stride);
        std::uint32_t* __restrict dst = pixels_.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            // Bytes 11 22 33 44 load as 0x44332211 and are stored as 0xFF112233: red and blue
            // trade places, green stays and the alpha is replaced.
            std::uint32_t p;
            std::memcpy(&p, src + 4 * x, 4);  // little-endian: 0xAABBGGRR
            dst[x] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        }
    }
    // The pixels changed without cairo's knowledge; unless told, it may go on using data derived
    // from the old ones.
    cairo_surface_mark_dirty(surface_);
}

std::shared_ptr<VideoLayer> VideoLayer::create() { return std::make_shared<VideoLayer>(); }

void VideoLayer::setVideoFrame(int width, int height, int stride, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba || stride < width * 4) return;
    std::shared_ptr<VideoFrame> frame;
    {
        std::lock_guard lock(*mutex_);
        // Reuse the previous buffer when no reader holds it.
        if (spare_ && spare_->leases_ == 0 && spare_->width() == width && spare_->height() == height)
            frame = std::move(spare_);
        // A spare that is still leased or has another size is let go; its readers keep it alive
        // through their own references.
        spare_.reset();
    }
    if (!frame) frame = std::make_shared<VideoFrame>(width, height);
    // Needs no lock: the frame is neither current nor spare now, so no reader can reach it.
    frame->fill(rgba, stride);
    publish(std::move(frame));
}

void VideoLayer::setNativeVideoFrame(int width, int height, int stride, std::shared_ptr<const std::uint8_t> pixels) {
    if (width <= 0 || height <= 0 || !pixels || stride < width * 4 || stride % 4 != 0) return;
    publish(std::make_shared<VideoFrame>(width, height, stride, std::move(pixels)));
}

void VideoLayer::publish(std::shared_ptr<VideoFrame> frame) {
    std::uint64_t serial;
    std::shared_ptr<VideoFrame> previous;
    {
        std::lock_guard lock(*mutex_);
        // Numbered as it is published: a clear while it was filled has a serial of its own.
        serial = serial_.fetch_add(1) + 1;
        frame->serial_ = serial;
        previous = std::exchange(current_, std::move(frame));
        // A buffer of the layer's own is kept for the next conversion; a producer's buffer goes
        // back to its producer at once.
        if (previous && previous->ownsPixels()) spare_ = std::move(previous);
    }
    // Called with `mutex_` released, so an observer may call `currentFrame` at once without
    // deadlocking.
    notify(serial);
}

void VideoLayer::clearVideoFrame() {
    std::uint64_t serial;
    {
        std::lock_guard lock(*mutex_);
        current_.reset();
        serial = serial_.fetch_add(1) + 1;
    }
    notify(serial);
}

std::shared_ptr<const VideoFrame> VideoLayer::currentFrame() const {
    std::lock_guard lock(*mutex_);
    if (!current_) return nullptr;
    ++current_->leases_;
    std::shared_ptr<VideoFrame> frame = current_;
    std::shared_ptr<std::mutex> mutex = mutex_;
    // The deleter ends the lease, not the frame's life. It owns both the frame and the mutex, so a
    // reader may drop its lease on any thread, even after the layer is gone.
    return std::shared_ptr<const VideoFrame>(frame.get(), [frame, mutex](const VideoFrame*) {
        std::lock_guard lock(*mutex);
        --frame->leases_;
    });
}

AnyCancellable VideoLayer::observeFrames(std::function<void(std::uint64_t)> observer) {
    std::lock_guard lock(*observersMutex_);
    int id = nextObserver_++;
    observers_->push_back({id, std::move(observer)});
    std::weak_ptr<std::vector<Observer>> weakList = observers_;
    std::weak_ptr<std::mutex> weakMutex = observersMutex_;
    return AnyCancellable([weakList, weakMutex, id] {
        auto list = weakList.lock();
        auto mutex = weakMutex.lock();
        if (!list || !mutex) return;
        std::lock_guard lock(*mutex);
        std::erase_if(*list, [id](const Observer& o) { return o.id == id; });
    });
}

void VideoLayer::notify(std::uint64_t serial) {
    std::vector<Observer> observers;
    {
        std::lock_guard lock(*observersMutex_);
        // Calling from a copy lets an observer subscribe or cancel during its call; one cancelled
        // meanwhile may still get this serial.
        observers = *observers_;
    }
    for (auto& o : observers)
        if (o.fn) o.fn(serial);
}

void VideoLayer::setVideoGravity(VideoGravity gravity) {
    gravity_ = gravity;
    markSceneChanged();
}

Rect VideoLayer::videoRect() const {
    auto frame = currentFrame();
    if (!frame) return {};
    Rect b = bounds();
    if (gravity_ == VideoGravity::resize) return b;
    double fx = b.width() / frame->width(), fy = b.height() / frame->height();
    // A 1920x1080 frame in 400x400 bounds has factors of about 0.208 and 0.370: the smaller gives
    // 400x225 with bars above and below, the larger about 711x400, overflowing the sides.
    double f = gravity_ == VideoGravity::resizeAspect ? std::min(fx, fy) : std::max(fx, fy);
    double w = frame->width() * f, h = frame->height() * f;
    return {b.midX() - w / 2, b.midY() - h / 2, w, h};
}

}  // namespace zuvo::ui
