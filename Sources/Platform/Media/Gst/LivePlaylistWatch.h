#pragma once

#include "Core/Dispatch/WorkItem.h"

#include <functional>
#include <optional>

namespace zuvo::media::gst {

/// Tells when a live playlist has stopped: once the buffer has run dry, a playlist that has not
/// changed for `staleTargetDurations` target durations since then will not bring playback back.
///
/// The playlist is seen through the end of the live window that the pipeline offers for seeks:
/// it moves only when the playlist gains segments. The target duration is taken from the
/// window's largest single move (one segment, which never lasts longer than the target
/// duration); before the window has moved, `assumedTargetDurationSeconds`, which a playlist of
/// a longer target duration outlasts by changing once. Runs on the main queue and its clock;
/// `onStale` is called once, with the seconds the playlist stood still.
class LivePlaylistWatch {
public:
    using StaleHandler = std::function<void(double unchangedSeconds, double targetDurationSeconds)>;

    static constexpr double staleTargetDurations = 3.5;
    static constexpr double assumedTargetDurationSeconds = 6.0;
    /// Window ends closer than this are the same (stream times are sums of segment durations).
    static constexpr double windowToleranceSeconds = 0.001;

    explicit LivePlaylistWatch(StaleHandler onStale) : onStale_(std::move(onStale)) {}
    ~LivePlaylistWatch();
    LivePlaylistWatch(const LivePlaylistWatch&) = delete;
    LivePlaylistWatch& operator=(const LivePlaylistWatch&) = delete;

    /// The live window currently ends at `endSeconds` (stream time).
    void observeWindowEnd(double endSeconds);
    /// Playback waits for data (`dry`) or has what it needs.
    void observeBufferDry(bool dry);

    double targetDurationSeconds() const { return longestMove_.value_or(assumedTargetDurationSeconds); }
    bool hasFired() const { return fired_; }

private:
    void reschedule();
    void cancelDeadline();
    void fire();

    StaleHandler onStale_;
    std::optional<double> windowEnd_;
    /// Main-queue time of the last change of the window (or of its first sight).
    double changedAt_ = 0;
    std::optional<double> longestMove_;
    /// Main-queue time since which the buffer is dry.
    std::optional<double> dryAt_;
    dispatch::WorkItemPtr deadline_;
    bool fired_ = false;
};

}  // namespace zuvo::media::gst
