#pragma once

#include "Internal/PlaybackSession/PlaybackSession.h"
#include "Packages/Player/Player.h"
#include "Packages/Player/PlayerPlugin.h"
#include "Packages/Player/PlayerPreferredQuality.h"
#include "Packages/Player/PlayerTimeouts.h"
#include "Packages/Player/Provider.h"
#include "Packages/ZuvoEventBus/ZuvoEventBus.h"
#include "Packages/ZuvoPlayerFactory/ContentPlayerFactory.h"
#include "Packages/ZuvoPlayerFactory/Players/Controller/PlayerPictureInPictureController.h"
#include "Public/Model/ZuvoPlayerSettings.h"
#include "Public/ZuvoPlayer/ZuvoPlayerVersion.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Platform/UI/Layer.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class ZuvoPlayerViewBuilder;

/// The player a host creates and talks to: it loads content from a provider, publishes what a
/// host or plugin may watch, forwards commands to the current session's content player, hosts
/// the video layer, and carries the plugins and their event bus. Made only by `create`.
///
/// Threads: every call below is made on the main queue's thread (the thread that `create` ran
/// on, or the one whose loop the host installed). A call from any other thread is refused: it
/// logs "ZuvoPlayer.thread.wrong" at error level with the call's name and does nothing. The
/// observable values publish on the main queue; a provider may answer on any thread, and the
/// load's steps then run on the main queue. Releasing the player ends its session: the engine
/// stops and its layer is removed.
class ZuvoPlayer final : public Player,
                         private PlaybackSessionDelegate,
                         public std::enable_shared_from_this<ZuvoPlayer> {
public:
    using Version = ZuvoPlayerVersion;
    using PipControllerPtr = std::shared_ptr<PlayerPictureInPictureController>;

    /// The kit's version, from its bundle. Any thread.
    static Version version() { return ZuvoPlayerVersion::current(); }

    /// Installs a main loop on the calling thread, or adopts the one installed, when the host
    /// has not: call it on the thread that is to be the main queue's. `factory` makes content
    /// players (the kit's engines unless a host brings its own).
    static std::shared_ptr<ZuvoPlayer> create(ZuvoPlayerSettings settings,
                                              std::optional<PlayerLocale> locale = std::nullopt);
    static std::shared_ptr<ZuvoPlayer> create(ZuvoPlayerSettings settings, std::optional<PlayerLocale> locale,
                                              ContentPlayerFactory factory);

    ~ZuvoPlayer() override;
    ZuvoPlayer(const ZuvoPlayer&) = delete;
    ZuvoPlayer& operator=(const ZuvoPlayer&) = delete;

    // Observable properties: read and subscribed on the main thread; they publish there.
    /// Null until a content player's layer is attached with picture in picture available.
    Value<PipControllerPtr> pipController() const { return _pipController.wrappedValue(); }
    Value<PlayerState> state() const override { return _state.wrappedValue(); }
    Value<float> volume() const override { return _volume.wrappedValue(); }
    Value<double> currentTime() const override { return _currentTime.wrappedValue(); }
    Value<double> duration() const override { return _duration.wrappedValue(); }
    Value<double> cache() const override { return _cache.wrappedValue(); }
    Value<PlayerQualityRecordPtr> currentQuality() const override { return _currentQuality.wrappedValue(); }
    Value<std::vector<PlayerQualityRecordPtr>> qualities() const override { return _qualities.wrappedValue(); }
    Value<PlayerContentPtr> content() const override { return _content.wrappedValue(); }

    // Plain properties, read on the main thread (locale, settings and event bus never change).
    std::optional<PlayerLocale> locale() const override { return locale_; }
    /// In attachment order; `ZuvoPlayerViewBuilder::build` fills it.
    const std::vector<PlayerPluginPtr>& plugins() const { return plugins_; }
    /// The settings plugins' entries, concatenated in plugin order, then stably sorted by index.
    std::vector<PlayerSettingsRecordPtr> menu() const;
    const std::shared_ptr<ZuvoEventBus>& eventBus() const { return eventBus_; }
    /// Hosts the content player's video layer.
    const std::shared_ptr<ui::Layer>& layer() const { return layer_; }
    const ZuvoPlayerSettings& settings() const { return settings_; }

    // Loads and commands: main thread only, refused from any other thread.
    /// `load(content:)`: the content without statistics or subtitles, through a common provider,
    /// without autoplay, at 0, with time-outs of 5000 ms (playlist) and 3000 ms (track).
    void loadContent(ContentType content);
    /// `load(provider:timeouts:autoplay:position:quality:)`. Nothing changes until the provider
    /// answers; each answer replaces the session, so the last answer decides what plays. The
    /// provider is given the playlist time-out for its answer (`Provider::retrieveContentWithin`).
    void loadProvider(ProviderPtr provider, PlayerTimeouts timeouts, bool autoplay, double position,
                      std::optional<PlayerPreferredQuality> quality = std::nullopt);

    // Commands; without a content player each does nothing.
    void play() override;
    void pause() override;
    void stop() override;
    void end() override;
    /// Seconds.
    void seek(double time) override;
    void changeRate(PlayerPlaybackRate rate) override;
    /// The audio renditions of the playing quality.
    std::vector<PlayerAudioTrack> audioTracks() const override;
    void selectAudioTrack(const std::string& id) override;
    /// The current quality with the record's id, when there is one.
    void select(const PlayerQualityRecordPtr& quality) override;
    /// Clamped into 0...1, as the volume slider shows it; not a number is ignored.
    void changeVolume(float volume) override;

    /// Places the player's layer, and the video layer in it, at `bounds` in `hostLayer`,
    /// re-parenting it only when its superlayer changes. Main thread only (the player view calls it).
    void update(ui::Layer& hostLayer, const ui::Rect& bounds);

private:
    friend class ZuvoPlayerViewBuilder;

    ZuvoPlayer(ZuvoPlayerSettings settings, std::optional<PlayerLocale> locale, ContentPlayerFactory factory);
    /// Appends the plugins the builder made, in their order.
    void attachPlugins(std::vector<PlayerPluginPtr> plugins);
    /// Removes the plugins for which `made` is true (the builder's earlier build).
    void detachPlugins(const std::function<bool(const PlayerPluginPtr&)>& made);
    /// This player as its sessions see it: sharing the player's ownership, so a session's
    /// weak reference ends with the player.
    std::shared_ptr<PlaybackSessionDelegate> asSessionDelegate();

    // PlaybackSessionDelegate
    void didChangeLayer() override;
    void didChangeState(const PlayerState& state, const std::optional<PlaybackSnapshot>& ready) override;
    void didChangeTime(double time) override;
    void didChangeVolume(float volume) override;
    void didChangeQuality(const ContentQuality& quality) override;
    void didChangeQualities(const std::vector<ContentQuality>& qualities) override;

    void didRetrieve(const ProviderPtr& provider, const ProviderResult& result, const PlayerTimeouts& timeouts,
                     bool autoplay, double position, const std::optional<PlayerPreferredQuality>& quality);
    void startSession(const PlayerContentPtr& content, const PlayerTimeouts& timeouts, bool autoplay, double position,
                      const std::optional<PlayerPreferredQuality>& quality);
    /// The current session's content player, if any.
    std::shared_ptr<ContentPlayer> contentPlayer() const;
    /// Publishes the content player's buffered position from now on (the subscription ends
    /// with the next load).
    void observeBuffer(ContentPlayer& player);

    ValueSubject<PipControllerPtr> _pipController{nullptr};
    ValueSubject<PlayerState> _state{PlayerState::uninitialized()};
    ValueSubject<float> _volume{0.0f};
    ValueSubject<double> _currentTime{0.0};
    ValueSubject<double> _duration{0.0};
    ValueSubject<double> _cache{0.0};
    ValueSubject<PlayerQualityRecordPtr> _currentQuality{nullptr};
    ValueSubject<std::vector<PlayerQualityRecordPtr>> _qualities{{}};
    ValueSubject<PlayerContentPtr> _content{nullptr};
    std::optional<PlayerLocale> locale_;
    std::shared_ptr<ZuvoEventBus> eventBus_;
    std::vector<PlayerPluginPtr> plugins_;
    std::shared_ptr<PlaybackSession> session_;
    std::shared_ptr<ui::Layer> layer_ = ui::Layer::create();
    ZuvoPlayerSettings settings_;
    /// The current content player's buffer subscription.
    CancellableSet cancellables;
    ContentPlayerFactory factory_;
};

}  // namespace zuvo
