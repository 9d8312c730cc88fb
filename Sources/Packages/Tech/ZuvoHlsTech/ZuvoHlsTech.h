#pragma once

#include "Core/Dispatch/WorkItem.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Packages/Tech/ZuvoHlsTech/Iterator/QualityIterator.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsQualityRecord.h"
#include "Packages/Tech/ZuvoHlsTech/Model/HlsTechQuality.h"
#include "Packages/Tech/ZuvoHlsTech/Model/ZuvoHlsTechErrorInfo.h"
#include "Packages/Tech/ZuvoHlsTech/Protocol/HlsTechLoadable.h"
#include "Packages/Tech/ZuvoTech/Playback/EngineTech.h"
#include "Packages/Tech/ZuvoTech/Playback/TechStateMachine.h"
#include "Packages/Tech/ZuvoTech/Tech.h"
#include "Packages/Tech/ZuvoTech/TechAVPlayer.h"
#include "Packages/Tech/ZuvoTech/TechSeekStrategy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class HlsAssetMasterResourseLoader;

/// The engine for HLS streams. It downloads the master playlist through the content loader,
/// offers the stream's qualities (an automatic one first when there are several), starts at the
/// first or the nearest wished one, switches on request keeping nothing but the player, and
/// falls back along `QualityIterator` when a quality fails to prepare within the track
/// time-out. Its state machine reports the state given to the change, holds the engine weakly and
/// honours the control flag: a change the player itself made (`playing` on its own status,
/// `buffering`, `idle` on stop) is reported without being handled. Everything runs on the main
/// queue (the loader's answer is moved there); closures hold the engine weakly, so a released
/// engine drops late results.
class ZuvoHlsTech final : public EngineTech<TechAVPlayer>,
                          public HlsTechLoadable,
                          public std::enable_shared_from_this<ZuvoHlsTech> {
public:
    using ErrorInfo = ZuvoHlsTechErrorInfo;

    static std::shared_ptr<ZuvoHlsTech> create();
    /// Removes the time observer and queues the audio session's deactivation.
    ~ZuvoHlsTech() override;

    // Tech ------------------------------------------------------------------------------------
    std::shared_ptr<TechPipController> pipController() override { return core_.pipController(); }
    /// Sets the player's volume and the system volume, then reports the volume.
    void setVolume(float volume) override;
    TechPlaybackRate playbackRate() const override { return playbackRate_; }
    /// Applied on a later turn while playing.
    void setPlaybackRate(TechPlaybackRate rate) override;
    TechQualityPtr quality() const override { return selectedQuality_; }
    std::vector<TechQualityPtr> qualities() const override;
    /// `playing` on a later turn; a second later when the application became active. A pause or
    /// stop given before that turn cancels it.
    void play(std::optional<TechPlayingContext> context = std::nullopt) override;
    /// `paused`; the player pauses at once.
    void pause() override;
    void stop() override;
    void seek(double to, std::function<void(bool)> completion = {}) override;
    void end() override;
    /// `qualityNotExists` for a quality not offered; otherwise pauses the player and switches
    /// on a later turn (also to the quality already playing, which reloads it).
    std::optional<TechError> select(const TechQualityPtr& quality) override;
    /// The audio renditions of the selected quality's master (one per name and language).
    std::vector<TechAudioTrack> audioTracks() const override;
    /// Makes the rendition the default of every quality's master (so later loads keep it), then
    /// switches the player's audio in place where the media player can, or else reloads the
    /// selected quality, which reads the master anew (the caller resumes the position).
    TechAudioSwitch selectAudioTrack(const std::string& id) override;

    // HLS ---------------------------------------------------------------------------------------
    void load(const Url& with, bool reduceStalling, TechTimeouts timeouts,
              std::optional<HlsQualityWish> quality = std::nullopt, LoadCompletion completion = {}) override;
    /// The video layer showing `player`.
    const std::shared_ptr<media::PlayerLayer>& layer() const { return core_.layer; }

    /// `select(nearest:from:)`: the quality nearest to `nearest` by bandwidth and picture area.
    static HlsTechQualityPtr selectNearest(const HlsQualityWish& nearest, const std::vector<HlsTechQualityPtr>& from);
    /// The info line of a quality change, by whether either side is automatic.
    static void logInfoLevelQualityChange(const HlsTechQuality& from, const HlsTechQuality& to);
    /// The error line of a failed playlist or track, at error level.
    static void handleLoaderError(const HlsError& error, const Url& url, ErrorInfo::Component in);
    static const Logger& logger();

    // Fields, read-only ------------------------------------------------------------------------
    const std::shared_ptr<TechAVPlayer>& player() const { return core_.player; }
    const std::shared_ptr<media::AudioSession>& audioSession() const { return core_.audioSession; }
    std::shared_ptr<media::VolumeSlider> volumeSlider() { return core_.systemVolume->volumeSlider(); }
    const std::vector<HlsTechQualityPtr>& availableQualities() const { return availableQualities_; }
    const HlsTechQualityPtr& selectedQuality() const { return selectedQuality_; }
    /// Seconds.
    std::optional<double> trackTimeout() const { return trackTimeout_; }
    const std::optional<TechState>& stateBeforeSeek() const { return stateBeforeSeek_; }
    const std::shared_ptr<TechSeekStrategy>& strategy() const { return strategy_; }
    const std::optional<QualityIterator>& qualityIterator() const { return qualityIterator_; }
    std::optional<media::TimeControlStatus> timeControlStatus() const { return timeControlStatus_; }

private:
    ZuvoHlsTech();

    // Steps, main queue --------------------------------------------------------------------------
    /// The only way the state changes after construction: reported (and, with `allowControl`,
    /// handled) on a later turn unless it equals the previous state or the error guard kept it.
    void changeState(const TechState& state, bool allowControl) { machine_.change(state, allowControl); }
    /// The load's first steps: the waiting policy, and no qualities, selection, pre-seek state.
    void beginLoad(bool reduceStalling, TechTimeouts timeouts);
    /// What the load does with the content loader's answer (on the main queue): the error state,
    /// or the qualities and the first switch; then the completion and the quality list.
    void handleLoaderResult(const Url& url, const Result<std::vector<HlsQualityRecord>, HlsError>& result,
                            const std::optional<HlsQualityWish>& wish, const LoadCompletion& completion);
    std::optional<HlsError> handleLoaderSuccess(const std::vector<HlsQualityRecord>& records,
                                                const std::optional<HlsQualityWish>& defaultQuality);
    void switchQuality(const HlsTechQualityPtr& quality);
    void handleLoadedQuality(const HlsTechQualityPtr& quality, double duration);
    void setupObservers(const std::shared_ptr<media::PlayerItem>& item);
    /// The one-second tick with the player's time.
    void handleTimeTick(media::Time time);
    void handleTimeControlStatus(media::TimeControlStatus status);
    /// A request of the item playing `quality` failed: a variant of the automatic quality's
    /// master that fails leaves it for the rest of the item, and the quality reloads at the
    /// position (adaptive playback would otherwise ask for it again at every segment).
    void handleFailedRequest(const HlsTechQualityPtr& quality, const media::PlayerItem::FailedRequest& failed);
    void playAt(TechPlaybackRate rate);
    void updateBufferedTimeIfNeeded();
    void handleStateBeforeSeek(double seekPosition);
    TechStateReactions reactions();
    void cancelWaitingPlay();
    /// `playAt(rate: playbackRate)` on a later turn, if the engine is still playing then.
    void playAtLater();
    void setSelectedQuality(HlsTechQualityPtr quality);
    void prepare(const HlsTechQualityPtr& quality);
    void didPrepare(const HlsTechQualityPtr& quality, const std::shared_ptr<media::Asset>& asset, double duration);
    void didFailToPrepare(const HlsTechQualityPtr& quality, const HlsError& error);
    /// The automatic quality's in-memory master no longer offers the failed variant.
    void leaveOutOfAutomatic(const HlsTechQuality& failed);
    /// Loads `quality` again where it plays; the delegate resumes the position.
    void reloadAtPosition(const HlsTechQualityPtr& quality);
    /// The in-memory master `quality` plays from, or null.
    static std::shared_ptr<HlsAssetMasterResourseLoader> masterOf(const HlsTechQualityPtr& quality);
    void didSeek(double target, bool finished, const std::function<void(bool)>& completion);
    bool isNearEnd() const;
    /// True for a seek target in the last second of an on-demand stream, at its end or past it.
    bool endsInTheLastSecond(double target) const;
    /// Ends a seek into the last second as `completed` at the duration, on a later turn,
    /// without a platform seek into that second (the player shows the second before it); a
    /// newer seek given meanwhile makes it complete with false.
    void finishAtEnd(std::uint64_t generation, std::function<void(bool)> completion);
    void showPictureBeforeTheEnd();
    /// The time a tick reports: rounded, never past the duration, the duration once completed.
    double tickTime(media::Time time) const;

    /// Runs `work` on a later turn of the main queue while the engine still exists.
    void onMainQueue(std::function<void(ZuvoHlsTech&)> work);

    TechPlaybackRate playbackRate_ = TechPlaybackRate::normal;
    std::vector<HlsTechQualityPtr> availableQualities_;
    HlsTechQualityPtr selectedQuality_;
    std::optional<double> trackTimeout_;
    std::optional<TechState> stateBeforeSeek_;
    std::shared_ptr<TechSeekStrategy> strategy_;
    /// Counts seeks, so that a seek replaced by a newer one completes without touching the state.
    std::uint64_t seekGeneration_ = 0;
    std::optional<QualityIterator> qualityIterator_;
    std::optional<media::TimeControlStatus> timeControlStatus_;
    /// The job of a `play` that has not had its turn yet. Weak: the job holds the engine.
    std::weak_ptr<dispatch::WorkItem> waitingPlay_;
    /// The item that a reload of its own quality replaces.
    std::weak_ptr<media::PlayerItem> reloadedItem_;
    TechStateMachine machine_;
};

}  // namespace zuvo
