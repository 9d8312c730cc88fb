#pragma once

#include <optional>

namespace zuvo::media::gst {

/// Whether the download a waiting player depends on still makes useful progress. A server can
/// keep a request alive for ever with a byte now and then, which no time-out of the connection
/// sees; what counts is the media it brings. Useful progress is media arriving at no less than
/// `usefulShareOfRealTime` of real time: the buffered media must grow by at least that share of
/// each stretch of `timeoutSeconds` spent waiting. Slower than that, the viewer would wait far
/// longer than it plays, so it counts as stalled. All times in seconds; the clock is the caller's.
class DownloadStall {
public:
    static constexpr double usefulShareOfRealTime = 0.25;

    /// The player waits for data at `now` while a download is in progress, with the buffered
    /// media ending at `bufferedEnd`. True once a whole stretch of `timeoutSeconds` has passed
    /// without useful progress.
    bool stalled(double now, double bufferedEnd, double timeoutSeconds) {
        if (!since_) {
            since_ = now;
            endThen_ = bufferedEnd;
            return false;
        }
        double waited = now - *since_;
        if (waited < timeoutSeconds) return false;
        if (bufferedEnd - endThen_ < waited * usefulShareOfRealTime) return true;
        since_ = now;
        endThen_ = bufferedEnd;
        return false;
    }

    /// The player does not wait, or nothing is being downloaded: a later wait starts afresh.
    void reset() { since_.reset(); }

private:
    std::optional<double> since_;
    double endThen_ = 0;
};

}  // namespace zuvo::media::gst
