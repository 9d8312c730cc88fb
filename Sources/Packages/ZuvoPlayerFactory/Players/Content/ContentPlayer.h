#pragma once

#include "Packages/Player/PlayerAudioTrack.h"
#include "Packages/Player/PlayerPlaybackRate.h"
#include "Packages/Player/PlayerQualityRecord.h"
#include "Packages/Player/PlayerState.h"
#include "Packages/Tech/ZuvoTech/Tech.h"
#include "Packages/ZuvoPlayerFactory/Observers/AudioSessionInterruptionObserver.h"
#include "Packages/ZuvoPlayerFactory/Players/Content/ContentPlayerAutoplay.h"
#include "Packages/ZuvoPlayerFactory/Players/Content/ContentPlayerDelegate.h"
#include "Packages/ZuvoPlayerFactory/Players/Controller/PlayerPictureInPictureController.h"
#include "Core/Notifications/NotificationCenter.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Platform/UI/Layer.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

/// Drives one engine for one piece of content: maps its states to player states, applies the
/// start position and autostart on every `ready`, keeps position and playing across quality
/// switches and seeks, shows the video layer once positioned, republishes the buffered
/// position, and pauses and resumes around audio interruptions and the application's focus.
/// Everything runs on the main queue (engine callbacks, seek completions and notifications
/// arrive there); debug builds check it. Releasing it sends nothing to the engine. The engine
/// stays its own: every command and reading above it goes through the members below.
class ContentPlayer final : public TechDelegate, public std::enable_shared_from_this<ContentPlayer> {
public:
    using Autoplay = ContentPlayerAutoplay;

    /// Becomes the engine's delegate, then observes interruptions, the application's
    /// notifications and the engine's buffer, in that order.
    static std::shared_ptr<ContentPlayer> create(
        std::shared_ptr<Tech> tech, std::shared_ptr<ui::Layer> layer, std::optional<Autoplay> autoplay,
        std::shared_ptr<NotificationCenter> center = NotificationCenter::defaultCenter());

    std::weak_ptr<ContentPlayerDelegate> delegate;

    const std::shared_ptr<ui::Layer>& layer() const { return layer_; }
    const std::optional<Autoplay>& autoplay() const { return autoplay_; }
    const PlayerState& state() const { return state_; }
    const std::vector<ContentQuality>& qualities() const { return qualities_; }
    /// The buffered position, in seconds.
    Value<double> cache() const { return _cache.wrappedValue(); }

    /// Seconds.
    double time() const { return tech_->currentTime(); }
    double duration() const { return tech_->duration(); }
    float volume() const { return tech_->volume(); }
    void setVolume(float volume) { tech_->setVolume(volume); }
    /// An engine's custom rate reads as `normal`.
    PlayerPlaybackRate playbackRate() const;
    void setPlaybackRate(PlayerPlaybackRate rate);

    /// The engine's quality among `qualities`, if any.
    std::optional<ContentQuality> currentQuality() const;
    /// Switches the engine to `quality`, keeping the position and whether it plays.
    void setCurrentQuality(const std::optional<ContentQuality>& quality);
    /// The engine's audio renditions.
    std::vector<PlayerAudioTrack> audioTracks() const;
    /// Switches the engine's audio rendition; where the engine reloads for it, resumes at the
    /// position, playing if it was.
    void selectAudioTrack(const std::string& id);

    /// Created on first use around the engine's controller.
    const std::shared_ptr<PlayerPictureInPictureController>& pipController();

    void play();
    void pause() { tech_->pause(); }
    void stop() { tech_->stop(); }
    void end() { tech_->end(); }
    /// `to` in seconds. Before the engine is loaded the time becomes the start position and the
    /// completion gets true at once.
    void seek(double to, std::function<void(bool)> completion = {});

    // TechDelegate
    void didChangeState(const TechState& state) override;
    void didChangeTime(double time) override;
    void didChangePlaybackType(TechPlayableType) override {}
    void didChangeVolume(float volume) override;
    void didChangeQuality(const TechQualityPtr& quality) override;
    void didChangeQualities(const std::vector<TechQualityPtr>& qualities) override;
    /// Resumes at the position after the reload, playing on if it played or was buffering
    /// (the viewer did not ask for this reload, so it must not stop their playback).
    void willReloadQuality() override;

    ContentPlayer(std::shared_ptr<Tech> tech, std::shared_ptr<ui::Layer> layer, std::optional<Autoplay> autoplay,
                  std::shared_ptr<NotificationCenter> center);

private:
    void observeInterruptions();
    void observeApplication();
    void observeBuffer();

    void setState(PlayerState state);
    std::optional<PlaybackSnapshot> snapshotIfReady() const;
    PlayerState mapped(const TechState& state);
    void startAt(double duration);
    void showLayer() { layer_->setHidden(false); }
    bool autostarts() const { return autoplay_ && autoplay_->autostart; }
    bool isPipActive();
    void willResignActive();
    void didBecomeActive();
    const ContentQuality* find(const std::string& id) const;
    std::shared_ptr<ContentPlayerDelegate> delegateIfAny() const { return delegate.lock(); }

    std::shared_ptr<ui::Layer> layer_;
    std::shared_ptr<PlayerPictureInPictureController> pipController_;
    std::shared_ptr<Tech> tech_;
    std::optional<Autoplay> autoplay_;
    std::unique_ptr<AudioSessionInterruptionObserver> audioSessionInterruptionObserver;
    std::optional<bool> pausedByObserver;
    CancellableSet cancellables;
    bool isPipControllerInitialized = false;
    std::vector<ContentQuality> qualities_;
    PlayerState state_ = PlayerState::uninitialized();
    ValueSubject<double> _cache{0.0};
    std::shared_ptr<NotificationCenter> center_;
};

}  // namespace zuvo
