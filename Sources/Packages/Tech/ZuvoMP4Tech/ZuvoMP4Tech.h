#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Packages/Tech/ZuvoTech/MP4TechQuality.h"
#include "Packages/Tech/ZuvoTech/Playback/TechSystemVolume.h"
#include "Packages/Tech/ZuvoTech/Tech.h"
#include "Packages/Tech/ZuvoTech/TechAVPlayer.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/PlayerLayer.h"

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

/// Plays one MP4 file, once. Built like the HLS engine, with a state mechanism of its own:
/// every assignment of a new state (except an `error` left for `playing` or `completed`, which
/// is put back) queues, on the main queue, the handling and the report of the state current
/// when that job runs. Main queue only; late results of a released engine are dropped.
class ZuvoMP4Tech final : public Tech,
                          public TechViewable,
                          public TechLoadable,
                          public std::enable_shared_from_this<ZuvoMP4Tech> {
public:
    static constexpr const char* metadataKey = "commonMetadata";

    static std::shared_ptr<ZuvoMP4Tech> create();
    ~ZuvoMP4Tech() override;

    // Tech
    std::shared_ptr<TechPipController> pipController() override;
    TechState state() const override { return state_; }
    double duration() const override { return duration_; }
    double currentTime() const override;
    Value<double> cache() const override { return _cache.wrappedValue(); }
    float volume() const override { return volume_; }
    void setVolume(float volume) override;
    TechPlaybackRate playbackRate() const override { return playbackRate_; }
    void setPlaybackRate(TechPlaybackRate rate) override;
    std::shared_ptr<TechDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TechDelegate> delegate) override { delegate_ = std::move(delegate); }

    using Tech::quality;

    /// Plays at once, whatever the context.
    void play(std::optional<TechPlayingContext> context = std::nullopt) override;
    void pause() override;
    void stop() override;
    /// Seeks to `to` rounded down to the whole second, clamped to the duration.
    void seek(double to, std::function<void(bool)> completion = {}) override;
    void end() override;

    // TechViewable, TechLoadable
    std::shared_ptr<ui::Layer> layer() const override { return layer_; }
    void load(const Url& with) override;

    /// The file's one quality: the natural size of the first video track; null (to
    /// `completion`, on the main queue) when the asset has no video track.
    static void quality(const std::shared_ptr<media::Asset>& from,
                        std::function<void(std::shared_ptr<const MP4TechQuality>)> completion);
    /// The end of the item's last buffered range in seconds; 0 without item or ranges.
    static double buffer(const media::PlayerItem* from);

    /// The key names loaded before the item goes into the player.
    static const std::vector<std::string>& automaticallyLoadedAssetKeys();

    const std::shared_ptr<TechAVPlayer>& player() const { return player_; }

    ZuvoMP4Tech();

private:
    void setState(TechState state);
    void handleStateChange(const TechState& state);
    void playAt(TechPlaybackRate rate);

    void setupPlayer(const std::shared_ptr<media::Asset>& asset);
    void didLoadKeys(const std::shared_ptr<media::PlayerItem>& item);
    void logLoadedTracks(const media::Asset& from) const;
    void announceQuality(const std::shared_ptr<media::Asset>& asset);

    void setupObservers(const std::shared_ptr<media::PlayerItem>& item);
    void didChangeStatusAndLikelyToKeepUp(media::PlayerItemStatus status, bool likely);
    void didChangeTime(media::Time time);
    void didChangeTimeControlStatus(media::TimeControlStatus status);
    void updateBufferedTimeIfNeeded();

    std::optional<TechState> stateToRestore(double seekPosition) const;
    void didFinishSeek(media::Time seekTime, const std::function<void(bool)>& completion);
    bool lessThanASecondLeft() const;

    std::shared_ptr<TechPipController> pipController_;
    bool pipControllerMade_ = false;
    std::shared_ptr<media::PlayerLayer> layer_;
    TechState state_ = TechState::idle();
    double duration_ = 0;
    ValueSubject<double> _cache{0};
    float volume_;
    TechPlaybackRate playbackRate_ = TechPlaybackRate::normal;
    std::weak_ptr<TechDelegate> delegate_;
    std::optional<media::TimeControlStatus> timeControlStatus_;
    std::shared_ptr<media::AudioSession> audioSession_;
    std::shared_ptr<TechSystemVolume> systemVolume_ = TechSystemVolume::create();
    media::TimeObserverToken timeObserver_;
    std::shared_ptr<TechAVPlayer> player_;
    std::optional<TechState> stateBeforeSeek_;
    CancellableSet cancellables_;
    /// The asset whose keys are loading, so that a release can end the load.
    std::shared_ptr<media::Asset> loadingAsset_;
    Logger log_{"ZuvoMP4Tech"};
};

}  // namespace zuvo
