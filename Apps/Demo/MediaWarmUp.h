#pragma once

#include <thread>

namespace zuvo::demo {

/// Gets the media layer ready while the demo does the rest of its start-up (its content
/// service, the player and its view, the content request): GStreamer starts and the plugins
/// that playing HLS or MP4 with H.264 and AAC needs are loaded on a thread of their own, and
/// the proxy settings and TLS certificates its downloads start with on another.
/// Otherwise the first pipeline loads each of them when it first needs it, one after another,
/// on its way to the first picture. Nothing depends on the warm-up: a plugin it has not
/// loaded yet is loaded by the pipeline as before.
class MediaWarmUp {
public:
    MediaWarmUp();
    /// Waits for the warm-up to end.
    ~MediaWarmUp();
    MediaWarmUp(const MediaWarmUp&) = delete;
    MediaWarmUp& operator=(const MediaWarmUp&) = delete;

private:
    std::thread http_;  // started by `thread_` once GStreamer is up
    std::thread thread_;
};

}  // namespace zuvo::demo
