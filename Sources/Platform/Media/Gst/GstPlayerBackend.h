#pragma once

#include "Core/Dispatch/RepeatingTimer.h"
#include "Core/Dispatch/WorkItem.h"
#include "Platform/Media/Gst/BufferFill.h"
#include "Platform/Media/Gst/LivePlaylistWatch.h"
#include "Platform/Media/Gst/DownloadStall.h"
#include "Platform/Media/Gst/Playbin.h"
#include "Platform/Media/PlayerBackend.h"
#include "Platform/Media/PlayerItem.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace zuvo::media::gst {

/// The GStreamer half of a player: one `Playbin` per current item. Runs on the main queue;
/// pipeline events arrive there from the GStreamer threads.
///
/// - The item becomes ready at the pipeline's first preroll, with the pipeline's duration.
/// - Likely to keep up: prerolled, and either not buffering (hlsdemux2 and the download buffer
///   post buffering messages) or, for HLS, filling faster than it plays (`BufferFill`: hlsdemux2
///   buffers up to its whole target before it reports 100 %, which playback need not wait for),
///   or, for a file over HTTP, downloaded whole (whatever the download buffer last reported).
///   A playbin3 pipeline just made or flushed counts as buffering until hlsdemux2's first report,
///   which may come before or after the preroll (or the seek's ASYNC_DONE); while the position
///   keeps moving between two polls, playback stays likely to keep up however the demuxer's
///   level dips. The player waits while playback is not likely to keep up. Loaded ranges come from
///   hlsdemux2's buffered level or the download's progress, polled four times a second.
/// - Seeks: flushing, accurate for zero tolerances, key-unit otherwise. One flushing seek is in
///   the pipeline at a time (hlsdemux2 breaks on a second one before the first's ASYNC_DONE): a
///   seek asked for meanwhile waits, and only the newest waiting one is sent when the one in
///   flight lands. A seek completes at the ASYNC_DONE that follows it; one that is not done
///   within `seekTimeoutSeconds` rebuilds the pipeline at its target, keeping the item, the
///   rate and the play state. Seeks before the preroll wait for it. On playbin3 a seek also waits
///   until `hlsSeekSpacingSeconds` have passed since the preroll or the last seek landed, and
///   while the pipeline's downloads are in progress, for at most `hlsSeekDownloadWaitSeconds`.
/// - Rate: playbin changes it instantly; playbin3 needs a flushing seek at the position, which
///   waits like any other seek. No rate change is sent while a seek is in flight.
/// - Replacing the item while a seek is in flight lets the old pipeline finish that seek,
///   silently, before it stops.
/// - Looping: segment seeks on playbin, the next URI at about-to-finish on playbin3.
/// - A file whose stream ends well before the duration its container states fails the item
///   (`network` over HTTP, `decode` otherwise) instead of reporting its end.
/// - A live stream whose playlist stops gaining segments fails the item (`timedOut`) once
///   playback has waited for data while the playlist stood still for 3.5 target durations
///   (`LivePlaylistWatch`); a playlist that moves on in time plays on.
/// - Interruptions: a sound-server sink asking to pause (its stream corked) or to play again
///   becomes the audio session's interruption began / ended with should-resume; pausing and
///   resuming is the kit's answer to it, not the backend's.
class GstPlayerBackend final : public PlayerBackend, public std::enable_shared_from_this<GstPlayerBackend> {
public:
    GstPlayerBackend(PlayerBackendDelegate& delegate, std::shared_ptr<VideoOutput> output);
    ~GstPlayerBackend() override;

    void detach() override;
    void setItem(const std::shared_ptr<PlayerItem>& item) override;
    void setRate(float rate) override;
    void setVolume(float volume) override;
    bool selectAudio(const std::string& language, const std::string& name) override;
    void setAutomaticallyWaitsToMinimizeStalling(bool waits) override;
    void setLooping(bool looping) override;
    Time currentTime() const override;
    void seek(std::uint64_t seekId, Time time, Time toleranceBefore, Time toleranceAfter) override;

    /// The pipeline of the current item (for diagnostics and benchmarks).
    const std::shared_ptr<Playbin>& playbin() const { return playbin_; }
    /// How many times a stuck seek made this backend rebuild its pipeline.
    int rebuildCount() const { return rebuildCount_; }

    /// A flushing seek not done after this long is taken for stuck.
    static constexpr double seekTimeoutSeconds = 4.0;
    /// See `Playbin::hlsSettleSeconds`; a seek that lets the downloads end first cancels none.
    static constexpr double hlsSeekSpacingSeconds = Playbin::hlsSettleSeconds;
    static constexpr double hlsSeekDownloadWaitSeconds = 1.0;
    /// An HTTP request without an answer for this long fails the item (hlsdemux2 itself waits
    /// four times 10 s), and so does a download that a player waiting for data depends on when it
    /// makes no useful progress for this long (see `DownloadStall`), unless the item sets its own
    /// bound (`PlayerItem::downloadStallTimeout`).
    static constexpr double stallTimeoutSeconds = 8.0;
    /// How far before its duration a file's stream may end and still count as played to its end.
    static constexpr double earlyEndToleranceSeconds = 1.0;

private:
    struct Seek {
        /// 0 for the backend's own seeks (a rate change, the start of a loop): nobody waits.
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
    /// The failure of a file whose stream ended more than `earlyEndToleranceSeconds` before its
    /// duration; null otherwise.
    ErrorPtr endedEarly() const;
    /// How far playback came, by the last video frame and the polled position; absent before.
    std::optional<double> playedSeconds() const;
    /// Polled while the pipeline plays: how far playback has come.
    void notePlayedPosition();
    void buildPlaybin();
    void requestSeek(Seek seek);
    void sendNextSeek();
    /// True when the next seek must wait (see `hlsSeekSpacingSeconds`); it is then sent later.
    bool holdSeekForDownloads();
    void cancelSpacedSeek();
    void sendSeek(Seek seek);
    void seekDidNotLand(std::uint64_t generation);
    void seekWasRefused(std::uint64_t generation);
    void answerSeek(const std::optional<Seek>& seek, bool finished);
    void rebuildAt(Seek seek);
    std::optional<double> pendingTarget() const;
    void applyRateAndState();
    void updateTimeControlStatus();
    /// Recomputes `likely_`; a change reaches the item (once prerolled) and the play state.
    /// `playingOn`: the position moved since the last poll, so the sinks are being fed.
    void updateLikelyToKeepUp(bool playingOn = false);
    /// True when the pipeline plays and its position moved on since the last call.
    bool pollPlaybackAdvance();
    bool fillKeepsUp() const;
    /// Reported as buffering, or not yet reported since the last flush.
    bool isFilling() const { return buffering_ || awaitingBufferReport_; }
    /// After the pipeline was made or flushed: wait for hlsdemux2's first buffering report.
    void awaitBufferReport();
    /// At the preroll or a landed seek: no wait when the demuxer keeps no level to judge by.
    void settleBufferReportWait();
    /// A file over HTTP whose download has ended.
    bool isDownloadedWhole() const;
    /// hlsdemux2's buffered level; 0 without it.
    double bufferedAhead() const;
    void beginFill(std::chrono::steady_clock::time_point at, double buffered, double position);
    void reportInterruption(bool began);
    void updateBuffer();
    /// Where the buffered media ends, in seconds.
    double bufferedEnd() const;
    void checkForStall();
    /// At a pipeline's preroll: a live stream's playlist is watched from now on.
    void watchLiveStream();
    /// Polled: feeds the live playlist watch of a live stream.
    void watchLivePlaylist();
    void livePlaylistStopped(double unchangedSeconds, double targetDurationSeconds);
    /// Fails the item when the player waits for a download that makes no useful progress.
    void checkDownloadProgress();
    /// Set to play and prerolled, but not likely to keep up, with no seek in flight or end reached.
    bool isWaitingForData() const;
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
    /// The demuxer or download buffer reports buffering (below 100 %).
    bool buffering_ = false;
    /// A playbin3 pipeline made or flushed a moment ago whose hlsdemux2 has not reported its
    /// buffer since: it is as good as empty, whether that report comes before the preroll (or
    /// the seek's ASYNC_DONE) or after it, when the demuxer restarts its downloads.
    bool awaitingBufferReport_ = false;
    /// Playback is likely to keep up (see the class comment); implies `prerolled_`.
    bool likely_ = false;
    BufferFill fill_;
    DownloadStall downloadStall_;
    bool failed_ = false;
    bool ended_ = false;
    /// The sound server holds the audio output (its sink's stream is corked).
    bool interrupted_ = false;
    bool pipelinePlaying_ = false;
    bool wantsPlaying_ = false;
    Time duration_ = Time::invalid();
    double rangeStart_ = 0;
    mutable double lastPosition_ = 0;
    /// The position polled last while playing, since the last seek.
    std::optional<double> playedPosition_;
    /// Main-loop time of that poll.
    std::optional<double> playedAt_;
    /// The position at the last poll while playing.
    std::optional<double> polledPosition_;
    /// Sent to the pipeline, waiting for its ASYNC_DONE.
    std::optional<Seek> seek_;
    /// The newest seek asked for while another was in flight (or before the preroll).
    std::optional<Seek> wantedSeek_;
    dispatch::WorkItemPtr seekTimeout_;
    /// Main-loop time of the current pipeline's preroll or last landed flushing seek.
    std::optional<double> settledAt_;
    /// Main-loop time since which the next seek waits for downloads.
    std::optional<double> heldSince_;
    dispatch::WorkItemPtr spacedSeek_;
    /// The pipeline is being rebuilt after a stuck seek: the item stays ready meanwhile.
    bool rebuilding_ = false;
    /// When the request that a rebuilt pipeline replaced began to wait, so that a rebuild does
    /// not restart the stall clock.
    std::optional<std::chrono::steady_clock::time_point> stallingSince_;
    int rebuildCount_ = 0;
    /// For a live stream, from its preroll.
    std::unique_ptr<LivePlaylistWatch> livePlaylist_;

    TimeControlStatus reportedStatus_ = TimeControlStatus::paused;
    std::optional<WaitingReason> reportedReason_;
};

}  // namespace zuvo::media::gst
