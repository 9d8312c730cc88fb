#pragma once

#include "Core/Dispatch/WorkItem.h"
#include "Platform/Media/PlayerBackend.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/VideoOutput.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::media {

/// The simulated backend of one player, driven by the test on the virtual clock. The position
/// runs with the main loop's clock at the player's rate while the time-control status is
/// playing; the item ends (or loops) when the position reaches its duration.
///
/// Time-control status, unless the test forces one: paused at rate 0; otherwise waiting (no item;
/// item not ready; stalled; or, when the player waits to minimise stalling, not likely to keep
/// up) or playing.
class SimulatedPlayer : public std::enable_shared_from_this<SimulatedPlayer>, public PlayerBackend {
public:
    enum class SeekMode {
        /// Seeks land on their target on the next turn of the main queue.
        automatic,
        /// Seeks wait for `completeSeek`.
        manual,
    };

    struct Seek {
        std::uint64_t id;
        Time time;
        Time toleranceBefore;
        Time toleranceAfter;
    };

    SimulatedPlayer(int index, PlayerBackendDelegate& delegate, std::shared_ptr<VideoOutput> output,
                    std::function<void(const std::string&)> record);

    // Test controls -----------------------------------------------------------------------
    const std::shared_ptr<PlayerItem>& item() const { return item_; }
    const std::shared_ptr<VideoOutput>& output() const { return output_; }
    float rate() const { return rate_; }
    float volume() const { return volume_; }
    bool isLooping() const { return looping_; }
    bool waitsToMinimizeStalling() const { return waits_; }
    /// The calls the player made on this backend, e.g. "setRate(1)", "seek(12.000,0.000,0.000)".
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    /// The current item becomes ready with `duration` (indefinite for live content).
    void makeItemReady(Time duration, bool likelyToKeepUp = true);
    void makeItemReady(double durationSeconds, bool likelyToKeepUp = true);
    void failItem(ErrorPtr error);
    /// The server answered the item's request of `uri` with `status` (as the real backend
    /// reports an HTTP error that the pipeline itself keeps quiet about).
    void failRequest(const std::string& uri, int status);
    void setLikelyToKeepUp(bool likely);
    void setLoadedTimeRanges(std::vector<TimeRange> ranges);
    /// Buffered from 0 to `endSeconds`.
    void setBufferedUntil(double endSeconds);
    /// A stall: the player waits to minimise stalls until it ends.
    void setStalled(bool stalled);
    void setPlayerStatus(PlayerStatus status, ErrorPtr error = nullptr);
    /// Overrides the computed time-control status until `clearForcedTimeControlStatus`.
    void forceTimeControlStatus(TimeControlStatus status, std::optional<WaitingReason> reason = std::nullopt);
    void clearForcedTimeControlStatus();
    TimeControlStatus timeControlStatus() const { return reportedStatus_; }

    void setSeekMode(SeekMode mode) { seekMode_ = mode; }
    const std::deque<Seek>& pendingSeeks() const { return pendingSeeks_; }
    /// Completes the oldest seek in flight; `finished` false leaves the position where it was.
    bool completeSeek(bool finished = true);
    /// The item ends where the position stands (a live stream whose playlist gained its end).
    void endHere();
    /// Moves the position without a seek (a jump the test needs).
    void setPosition(double seconds);
    void deliverFrame(const VideoFrame& frame);

    // PlayerBackend --------------------------------------------------------------------------
    void detach() override;
    void setItem(const std::shared_ptr<PlayerItem>& item) override;
    void setRate(float rate) override;
    void setVolume(float volume) override;
    /// Recorded; true when the test lets the backend switch audio in place.
    bool selectAudio(const std::string& language, const std::string& name) override;
    bool switchesAudioInPlace = false;
    void setAutomaticallyWaitsToMinimizeStalling(bool waits) override;
    void setLooping(bool looping) override;
    Time currentTime() const override;
    void seek(std::uint64_t seekId, Time time, Time toleranceBefore, Time toleranceAfter) override;

private:
    void record(const std::string& call);
    double position() const;
    void anchorPosition();
    void updateTimeControlStatus();
    void scheduleEnd();
    void reachEnd();
    double clampToItem(double seconds) const;

    int index_;
    PlayerBackendDelegate* delegate_;
    std::shared_ptr<VideoOutput> output_;
    std::function<void(const std::string&)> recordGlobally_;
    std::vector<std::string> calls_;

    std::shared_ptr<PlayerItem> item_;
    float rate_ = 0;
    float volume_ = 1;
    bool waits_ = true;
    bool looping_ = false;
    bool stalled_ = false;
    std::optional<std::pair<TimeControlStatus, std::optional<WaitingReason>>> forced_;
    TimeControlStatus reportedStatus_ = TimeControlStatus::paused;
    std::optional<WaitingReason> reportedReason_;

    double anchorPosition_ = 0;
    double anchorClock_ = 0;
    bool running_ = false;
    dispatch::WorkItemPtr endWork_;

    SeekMode seekMode_ = SeekMode::automatic;
    std::deque<Seek> pendingSeeks_;
};

}  // namespace zuvo::media
