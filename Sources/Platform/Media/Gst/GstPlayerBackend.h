#pragma once

#include "Core/Dispatch/RepeatingTimer.h"
#include "Platform/Media/Gst/Playbin.h"
#include "Platform/Media/PlayerBackend.h"
#include "Platform/Media/PlayerItem.h"

#include <memory>
#include <optional>

namespace zuvo::media::gst {

/// The GStreamer half of a player: one `Playbin` per current item. Runs on the main queue;
/// pipeline events arrive there from the GStreamer threads.
///
/// - The item becomes ready at the pipeline's first preroll, with the pipeline's duration.
/// - Likely to keep up: prerolled and not buffering (hlsdemux2 and the download buffer post
///   buffering messages); loaded ranges come from hlsdemux2's buffered level or the download's
///   progress, polled four times a second.
/// - Seeks: flushing, accurate for zero tolerances, key-unit otherwise; a seek completes at the
///   pipeline's next ASYNC_DONE posted after it was sent (so back-to-back seeks give one answer,
///   for the newest). Seeks before the preroll wait for it.
/// - Rate: playbin changes it instantly; playbin3 needs a flushing seek at the position.
/// - Looping: segment seeks on playbin, the next URI at about-to-finish on playbin3.
class GstPlayerBackend final : public PlayerBackend, public std::enable_shared_from_this<GstPlayerBackend> {
public:
    GstPlayerBackend(PlayerBackendDelegate& delegate, std::shared_ptr<VideoOutput> output);
    ~GstPlayerBackend() override;

    void detach() override;
    void setItem(const std::shared_ptr<PlayerItem>& item) override;
    void setRate(float rate) override;
    void setVolume(float volume) override;
    void setAutomaticallyWaitsToMinimizeStalling(bool waits) override;
    void setLooping(bool looping) override;
    Time currentTime() const override;
    void seek(std::uint64_t seekId, Time time, Time toleranceBefore, Time toleranceAfter) override;

    /// The pipeline of the current item (for diagnostics and benchmarks).
    const std::shared_ptr<Playbin>& playbin() const { return playbin_; }

private:
    struct Seek {
        std::uint64_t id;
        double target;
        bool accurate;
        std::uint64_t generation = 0;
    };

    void onEvent(std::uint64_t playbinSerial, const Playbin::Event& event);
    void didPreroll();
    void didFinishAsync(std::uint64_t generation);
    void didFail(ErrorPtr error);
    void didEnd();
    void sendSeek(Seek seek);
    void applyRateAndState();
    void updateTimeControlStatus();
    void updateBuffer();
    void tearDown();
    int seekFlags(bool accurate, bool flush) const;

    PlayerBackendDelegate* delegate_;
    std::shared_ptr<VideoOutput> output_;
    std::shared_ptr<PlayerItem> item_;
    std::shared_ptr<Playbin> playbin_;
    std::uint64_t playbinSerial_ = 0;
    std::shared_ptr<dispatch::RepeatingTimer> pollTimer_;

    float rate_ = 0;
    double appliedRate_ = 1;
    float volume_ = 1;
    bool waits_ = true;
    bool looping_ = false;

    bool prerolled_ = false;
    bool buffering_ = false;
    bool failed_ = false;
    bool ended_ = false;
    bool pipelinePlaying_ = false;
    bool wantsPlaying_ = false;
    Time duration_ = Time::invalid();
    double rangeStart_ = 0;
    mutable double lastPosition_ = 0;
    std::optional<Seek> seek_;
    std::optional<Seek> seekBeforePreroll_;

    TimeControlStatus reportedStatus_ = TimeControlStatus::paused;
    std::optional<WaitingReason> reportedReason_;
};

}  // namespace zuvo::media::gst
