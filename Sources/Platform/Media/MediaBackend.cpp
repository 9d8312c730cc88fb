/*
 * Decides which backend new media objects are built on: the installed one if there is one,
 * otherwise a GStreamer backend made on first demand and kept. One mutex guards both pointers,
 * while the sound switch is a separate atomic that needs no lock.
 */
#include "Platform/Media/MediaBackend.h"

#include "Platform/Media/AudioSession.h"

#include <atomic>
#include <mutex>

namespace zuvo::media {

namespace {

std::mutex& backendMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<MediaBackend>& installed() {
    static std::shared_ptr<MediaBackend> backend;
    return backend;
}

std::shared_ptr<MediaBackend>& defaultBackend() {
    static std::shared_ptr<MediaBackend> backend;
    return backend;
}

}  // namespace

MediaBackend::~MediaBackend() = default;

namespace {

std::atomic<bool>& soundOn() {
    static std::atomic<bool> on{true};
    return on;
}

}  // namespace

bool MediaBackend::playsAudio() { return soundOn().load(); }

void MediaBackend::setPlaysAudio(bool plays) { soundOn().store(plays); }

void MediaBackend::install(std::shared_ptr<MediaBackend> backend) {
    std::lock_guard lock(backendMutex());
    installed() = std::move(backend);
}

std::shared_ptr<MediaBackend> MediaBackend::current() {
    std::lock_guard lock(backendMutex());
    if (installed()) return installed();
    // Built while the lock is held, so concurrent first callers share one object. The mutex is not
    // recursive: makeGstMediaBackend() must not call current() or install().
    if (!defaultBackend()) defaultBackend() = makeGstMediaBackend();
    return defaultBackend();
}

std::shared_ptr<AudioSession> MediaBackend::audioSession() {
    if (!audioSession_) audioSession_ = std::make_shared<AudioSession>();
    return audioSession_;
}

}  // namespace zuvo::media
