#pragma once

#include "Core/ZuvoLogger/Logger.h"
#include "Packages/Tech/ZuvoTech/MP4TechQuality.h"
#include "Packages/Tech/ZuvoTech/Playback/EngineTech.h"
#include "Packages/Tech/ZuvoTech/Playback/FileAssetLoad.h"
#include "Packages/Tech/ZuvoTech/Playback/TechStateMachine.h"
#include "Packages/Tech/ZuvoTech/Tech.h"
#include "Packages/Tech/ZuvoTech/TechAVPlayer.h"
#include "Platform/Media/Asset.h"

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

/// Plays one MP4 file, once. Its state machine handles and reports the state current when the
/// queued job runs, holds the engine weakly (late results of a released engine are dropped) and
/// handles every change. Main queue only.
class ZuvoMP4Tech final : public EngineTech<TechAVPlayer>,
                          public TechViewable,
                          public TechLoadable,
                          public std::enable_shared_from_this<ZuvoMP4Tech> {
public:
    static constexpr const char* metadataKey = "commonMetadata";

    static std::shared_ptr<ZuvoMP4Tech> create();
    ~ZuvoMP4Tech() override;

    // Tech
    std::shared_ptr<TechPipController> pipController() override { return core_.pipController(); }
    void setVolume(float volume) override;
    TechPlaybackRate playbackRate() const override { return playbackRate_; }
    void setPlaybackRate(TechPlaybackRate rate) override;

    using Tech::quality;

    /// Plays at once, whatever the context.
    void play(std::optional<TechPlayingContext> context = std::nullopt) override;
    void pause() override;
    void stop() override;
    /// Seeks to `to` rounded down to the whole second, clamped to the duration.
    void seek(double to, std::function<void(bool)> completion = {}) override;
    void end() override;

    // TechViewable, TechLoadable
    std::shared_ptr<ui::Layer> layer() const override { return core_.layer; }
    void load(const Url& with) override;

    /// The file's one quality: the natural size of the first video track; null (to
    /// `completion`, on the main queue) when the asset has no video track.
    static void quality(const std::shared_ptr<media::Asset>& from,
                        std::function<void(std::shared_ptr<const MP4TechQuality>)> completion);
    /// The end of the item's last buffered range in seconds; 0 without item or ranges.
    static double buffer(const media::PlayerItem* from);

    /// The key names loaded before the item goes into the player.
    static const std::vector<std::string>& automaticallyLoadedAssetKeys();

    const std::shared_ptr<TechAVPlayer>& player() const { return core_.player; }

    ZuvoMP4Tech();

private:
    void setState(const TechState& state) { machine_.change(state); }
    TechStateReactions reactions();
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

    TechPlaybackRate playbackRate_ = TechPlaybackRate::normal;
    std::optional<media::TimeControlStatus> timeControlStatus_;
    std::optional<TechState> stateBeforeSeek_;
    FileAssetLoad keyLoad_;
    Logger log_{"ZuvoMP4Tech"};
    TechStateMachine machine_;
};

}  // namespace zuvo
