#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace zuvo::test {

/// A live playlist over the sample's 2-second fragments: a window of five that slides by one
/// every 2 s of wall time, starting at fragment `first`, until it is frozen. The server's
/// threads ask for the playlist while the test freezes and resumes it.
class SlidingLiveWindow {
public:
    explicit SlidingLiveWindow(int first) : first_(first), start_(std::chrono::steady_clock::now()) {}

    std::string playlist() const {
        std::lock_guard lock(mutex_);
        int sequence = frozenAt_ >= 0 ? frozenAt_ : current();
        std::string text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:" +
                           std::to_string(sequence) + "\n";
        for (int i = sequence; i < sequence + 5; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "#EXTINF:2.000000,\n/media/hls/v0/seg%03d.ts\n", i);
            text += line;
        }
        return text;
    }

    /// The playlist stops changing from now on.
    void freeze() {
        std::lock_guard lock(mutex_);
        frozenAt_ = current();
    }
    /// It slides on from where it stopped: the next fragment appears 2 s from now.
    void resume() {
        std::lock_guard lock(mutex_);
        start_ = std::chrono::steady_clock::now() - std::chrono::seconds(2 * (frozenAt_ - first_));
        frozenAt_ = -1;
    }

private:
    /// With the lock held.
    int current() const {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        return first_ + static_cast<int>(elapsed / 2);
    }

    int first_;
    std::chrono::steady_clock::time_point start_;
    int frozenAt_ = -1;
    mutable std::mutex mutex_;
};

}  // namespace zuvo::test
