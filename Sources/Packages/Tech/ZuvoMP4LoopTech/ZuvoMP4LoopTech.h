#pragma once

#include "Core/ZuvoLogger/Logger.h"
#include "Packages/Tech/ZuvoTech/Playback/EngineTech.h"
#include "Packages/Tech/ZuvoTech/Playback/FileAssetLoad.h"
#include "Packages/Tech/ZuvoTech/Playback/TechStateMachine.h"
#include "Packages/Tech/ZuvoTech/Tech.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/PlayerLooper.h"
#include "Platform/Media/QueuePlayer.h"

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

/// Plays one short MP4 file over and over, with the media layer's gapless looper: the loop
/// point changes no state. Files of `longestDuration` seconds or more are refused with
/// `error(loopDuration)`. No seeking, no end, no playback rate, no qualities, no picture in
/// picture. Its state machine handles and reports the state current when the queued job runs,
/// holds the engine strongly (a change made just before a release is still reported) and handles
/// every change. Main queue only.
class ZuvoMP4LoopTech final : public EngineTech<media::QueuePlayer>,
                              public TechViewable,
                              public TechLoadable,
                              public std::enable_shared_from_this<ZuvoMP4LoopTech> {
public:
    static constexpr const char* metadataKey = "commonMetadata";
    /// Files must be shorter than this many seconds.
    static constexpr double longestDuration = 300;

    static std::shared_ptr<ZuvoMP4LoopTech> create();
    ~ZuvoMP4LoopTech() override;

    // Tech
    std::shared_ptr<TechPipController> pipController() override { return nullptr; }
    void setVolume(float volume) override;
    /// Always `normal`.
    TechPlaybackRate playbackRate() const override { return TechPlaybackRate::normal; }
    /// Ignored.
    void setPlaybackRate(TechPlaybackRate) override {}

    void play(std::optional<TechPlayingContext> context = std::nullopt) override;
    void pause() override;
    void stop() override;
    /// Ignored; `completion` is never called.
    void seek(double, std::function<void(bool)> = {}) override {}
    /// Ignored.
    void end() override {}

    // TechViewable, TechLoadable
    std::shared_ptr<ui::Layer> layer() const override { return core_.layer; }
    void load(const Url& with) override;

    /// The end (start + duration) of the time range of the asset's first video track in
    /// seconds, to `completion` on the main queue; 0 without a video track or when loading fails.
    static void buffer(const std::shared_ptr<media::Asset>& from, std::function<void(double)> completion);

    static const std::vector<std::string>& automaticallyLoadedAssetKeys();

    const std::shared_ptr<media::QueuePlayer>& player() const { return core_.player; }
    const std::shared_ptr<media::PlayerLooper>& looper() const { return looper_; }

    ZuvoMP4LoopTech();

private:
    void setState(const TechState& state) { machine_.change(state); }
    TechStateReactions reactions();

    void setupPlayer(const std::shared_ptr<media::Asset>& asset);
    void observe(const std::shared_ptr<media::PlayerItem>& item);
    void didLoadKeys(const std::shared_ptr<media::PlayerItem>& item);
    void didLoadMetadata(media::Asset& asset);
    void updateBuffer(const std::shared_ptr<media::Asset>& asset);
    void didChangeTime(media::Time time);
    void didChangeTimeControlStatus(media::TimeControlStatus status);

    std::shared_ptr<media::PlayerLooper> looper_;
    FileAssetLoad keyLoad_;
    Logger log_{"ZuvoMP4LoopTech"};
    TechStateMachine machine_;
};

}  // namespace zuvo
