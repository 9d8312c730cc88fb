/*
 * Loads content through a provider, runs one playback session at a time and republishes what that
 * session reports. A load goes from loadContent or loadProvider through the provider's answer, a
 * hop to the main queue and didRetrieve to startSession. The session then calls back through the
 * delegate methods, which write to the published values. Commands go the other way, through
 * contentPlayer to the engine, and do nothing while there is none.
 */
#include "Public/ZuvoPlayer/ZuvoPlayer.h"

#include "Internal/PlaybackSession/ZuvoPlaybackSession.h"
#include "Packages/ZuvoProvider/CommonPlayerContent.h"
#include "Packages/ZuvoProvider/CommonProvider.h"
#include "Core/Dispatch/MainQueue.h"
#include "Core/ZuvoFoundation/Extensions/UUID.h"
#include "Core/ZuvoLogger/Logger.h"

#include "Public/ZuvoPlayer/MainThreadCheck.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

const Logger& log() {
    static const Logger logger{"ZuvoPlayer"};
    return logger;
}

/// Runs `block` now on the main queue's thread, else on the main queue.
void onMainQueue(std::function<void()> block) {
    // On the main thread the block runs before this returns, so a provider that answers at once
    // starts its session inside loadProvider.
    if (dispatch::isMainThread()) {
        block();
    } else {
        dispatch::mainQueue().async(std::move(block));
    }
}

}  // namespace

std::shared_ptr<ZuvoPlayer> ZuvoPlayer::create(ZuvoPlayerSettings settings, std::optional<PlayerLocale> locale,
                                               ContentPlayerFactory factory) {
    // Comes first, so that this thread counts as the main one before a checked call is made on the
    // new player.
    dispatch::MainQueue::installOrAdopt();
    return std::shared_ptr<ZuvoPlayer>(new ZuvoPlayer(settings, locale, std::move(factory)));
}

ZuvoPlayer::ZuvoPlayer(ZuvoPlayerSettings settings, std::optional<PlayerLocale> locale, ContentPlayerFactory factory)
    : locale_(locale), eventBus_(std::make_shared<ZuvoEventBus>(makeUUIDString())), settings_(settings),
      factory_(std::move(factory)) {}

ZuvoPlayer::~ZuvoPlayer() {
    // Weak references to the player no longer lock at this point, so late callbacks find nobody.
    // The buffer subscription ends before the session it listens to is released.
    cancellables.removeAll();
    session_.reset();
}

void ZuvoPlayer::attachPlugins(std::vector<PlayerPluginPtr> plugins) {
    plugins_.insert(plugins_.end(), plugins.begin(), plugins.end());
}

void ZuvoPlayer::detachPlugins(const std::function<bool(const PlayerPluginPtr&)>& made) { std::erase_if(plugins_, made); }

std::shared_ptr<PlaybackSessionDelegate> ZuvoPlayer::asSessionDelegate() {
    // Shares the player's ownership count but points at its delegate base. The base is private, so
    // the cast has to happen inside the class, and the player must already be held by a shared
    // pointer, which is why the constructor can't call this.
    return {shared_from_this(), static_cast<PlaybackSessionDelegate*>(this)};
}

std::vector<PlayerSettingsRecordPtr> ZuvoPlayer::menu() const {
    std::vector<PlayerSettingsRecordPtr> records;
    for (const auto& plugin : plugins_) {
        if (auto settingsPlugin = std::dynamic_pointer_cast<SettingsPlayerPlugin>(plugin)) {
            auto own = settingsPlugin->menu();
            records.insert(records.end(), own.begin(), own.end());
        }
    }
    // Entries with equal indexes keep plugin order: 2, 1, 2 becomes 1, 2, 2 with the first 2 still
    // ahead of the other.
    std::stable_sort(records.begin(), records.end(),
                     [](const PlayerSettingsRecordPtr& a, const PlayerSettingsRecordPtr& b) { return a->index() < b->index(); });
    return records;
}

void ZuvoPlayer::loadContent(ContentType content) {
    if (!isOnMainThread("loadContent")) return;
    auto common = std::make_shared<CommonPlayerContent>(std::move(content), std::vector<PlayerStatisticRecordPtr>{},
                                                        std::vector<PlayerSubtitleRecordPtr>{});
    loadProvider(std::make_shared<CommonProvider>(std::move(common)), PlayerTimeouts(5000, 3000), false, 0);
}

void ZuvoPlayer::loadProvider(ProviderPtr provider, PlayerTimeouts timeouts, bool autoplay, double position,
                              std::optional<PlayerPreferredQuality> quality) {
    if (!isOnMainThread("loadProvider")) return;
    // A load in progress does not keep the player alive; if the host releases it first, the answer
    // is logged and dropped.
    std::weak_ptr<ZuvoPlayer> weak = weak_from_this();
    auto kept = provider;
    // Milliseconds to seconds: loadContent's 5000 becomes 5.
    double given = timeouts.playlist / 1000;
    kept->retrieveContentWithin(given, [weak, provider, timeouts, autoplay, position, quality](ProviderResult result) {
        onMainQueue([weak, provider, timeouts, autoplay, position, quality, result = std::move(result)] {
            auto self = weak.lock();
            if (!self) {
                log().warning("ZuvoPlayer.content.provider.own", {provider->description()});
                return;
            }
            self->didRetrieve(provider, result, timeouts, autoplay, position, quality);
        });
    });
}

void ZuvoPlayer::didRetrieve(const ProviderPtr&, const ProviderResult& result, const PlayerTimeouts& timeouts,
                             bool autoplay, double position, const std::optional<PlayerPreferredQuality>& quality) {
    // A failed answer publishes the error and stops here, so the earlier session and the published
    // content stay as they were.
    if (auto* error = result.errorIf()) {
        log().warning("ZuvoPlayer.content.provider.load.error", {error->description() + ": " + error->localizedDescription()});
        _state.send(PlayerState::error(PlayerError::provider(*error)));
        return;
    }
    startSession(result.value(), timeouts, autoplay, position, quality);
}

void ZuvoPlayer::startSession(const PlayerContentPtr& content, const PlayerTimeouts& timeouts, bool autoplay,
                              double position, const std::optional<PlayerPreferredQuality>& quality) {
    // The content goes out before the state, so a subscriber woken by the state already reads the
    // new content.
    _content.sendWithoutCompare(content);
    _state.sendWithoutCompare(PlayerState::content(content));
    // Cancelled before the old session goes, so the old engine can't write its buffered position
    // over the zero sent below.
    cancellables.removeAll();
    session_.reset();
    auto session = ZuvoPlaybackSession::create(content->content(), timeouts, factory_);
    // Stored before start, because didChangeLayer finds the content player through session_ and
    // would return early if it were still null. The delegate is set before start for the same
    // reason: callbacks made during start must reach this player.
    session_ = session;
    _cache.send(0.0);
    session->setDelegate(asSessionDelegate());
    session->start(position, autoplay, quality);
}

std::shared_ptr<ContentPlayer> ZuvoPlayer::contentPlayer() const { return session_ ? session_->contentPlayer() : nullptr; }

void ZuvoPlayer::play() {
    if (!isOnMainThread("play")) return;
    if (auto player = contentPlayer()) player->play();
}

void ZuvoPlayer::pause() {
    if (!isOnMainThread("pause")) return;
    if (auto player = contentPlayer()) player->pause();
}

void ZuvoPlayer::stop() {
    if (!isOnMainThread("stop")) return;
    if (auto player = contentPlayer()) player->stop();
}

void ZuvoPlayer::end() {
    if (!isOnMainThread("end")) return;
    if (auto player = contentPlayer()) player->end();
}

void ZuvoPlayer::seek(double time) {
    if (!isOnMainThread("seek")) return;
    if (auto player = contentPlayer()) player->seek(time);
}

void ZuvoPlayer::changeRate(PlayerPlaybackRate rate) {
    if (!isOnMainThread("changeRate")) return;
    if (auto player = contentPlayer()) player->setPlaybackRate(rate);
}

void ZuvoPlayer::changeVolume(float volume) {
    // The check for not a number is needed because clamp returns such a value unchanged. Other
    // values are limited below: 1.4 becomes 1 and -0.2 becomes 0.
    if (!isOnMainThread("changeVolume") || std::isnan(volume)) return;
    if (auto player = contentPlayer()) player->setVolume(std::clamp(volume, 0.0f, 1.0f));
}

void ZuvoPlayer::select(const PlayerQualityRecordPtr& quality) {
    if (!isOnMainThread("select")) return;
    auto player = contentPlayer();
    if (!player || !quality) return;
    const auto current = _qualities.value();
    // Looked up by id in the published list, so a record left over from earlier content is ignored
    // unless its id occurs again, and the engine gets the current record instead of the caller's.
    auto match = std::find_if(current.begin(), current.end(),
                              [&](const PlayerQualityRecordPtr& record) { return record->id() == quality->id(); });
    if (match == current.end()) return;
    if (auto* content = dynamic_cast<const ContentQuality*>(match->get())) player->setCurrentQuality(*content);
}

std::vector<PlayerAudioTrack> ZuvoPlayer::audioTracks() const {
    auto player = contentPlayer();
    return player ? player->audioTracks() : std::vector<PlayerAudioTrack>{};
}

void ZuvoPlayer::selectAudioTrack(const std::string& id) {
    if (!isOnMainThread("selectAudioTrack")) return;
    if (auto player = contentPlayer()) player->selectAudioTrack(id);
}

void ZuvoPlayer::update(ui::Layer& hostLayer, const ui::Rect& bounds) {
    if (!isOnMainThread("update")) return;
    layer_->setFrame(bounds);
    for (const auto& sublayer : layer_->sublayers()) sublayer->setFrame(bounds);
    // The player view calls this on every layout pass. Returning here leaves the layer's place
    // among its siblings alone; a different host gets the layer only after it has left the old
    // one.
    if (layer_->superlayer() == &hostLayer) return;
    layer_->removeFromSuperlayer();
    hostLayer.addSublayer(layer_);
}

void ZuvoPlayer::didChangeLayer() {
    auto player = contentPlayer();
    if (!player) return;
    // Takes the size from the last update, so a video layer that arrives after layout is sized
    // without waiting for another pass.
    player->layer()->setFrame(layer_->bounds());
    layer_->addSublayer(player->layer());
    if (settings_.isPipAvailable) _pipController.sendWithoutCompare(player->pipController());
    observeBuffer(*player);
}

void ZuvoPlayer::observeBuffer(ContentPlayer& player) {
    std::weak_ptr<ZuvoPlayer> weak = weak_from_this();
    player.cache()
        .sink([weak](double buffered) {
            // The player owns this subscription through cancellables, so the callback must not own
            // the player in return.
            if (auto self = weak.lock()) self->_cache.send(buffered);
        })
        .store(cancellables);
}

void ZuvoPlayer::didChangeState(const PlayerState& state, const std::optional<PlaybackSnapshot>& ready) {
    log().debug(state.description());
    _state.send(state);
    // Duration, time and volume change here only when the session sends a snapshot with the state;
    // otherwise they keep their last values.
    if (!ready) return;
    _duration.send(ready->duration);
    _currentTime.send(ready->currentTime);
    _volume.send(ready->volume);
}

void ZuvoPlayer::didChangeTime(double time) { _currentTime.send(time); }

void ZuvoPlayer::didChangeVolume(float volume) { _volume.send(volume); }

void ZuvoPlayer::didChangeQuality(const ContentQuality& quality) {
    // Publishes a copy, since the reference belongs to the caller and subscribers may keep the
    // record.
    _currentQuality.sendWithoutCompare(std::make_shared<ContentQuality>(quality));
}

void ZuvoPlayer::didChangeQualities(const std::vector<ContentQuality>& qualities) {
    std::vector<PlayerQualityRecordPtr> records;
    for (const auto& quality : qualities) records.push_back(std::make_shared<ContentQuality>(quality));
    std::weak_ptr<ZuvoPlayer> weak = weak_from_this();
    // The list is published in a later turn of the main queue, unlike the current quality, which
    // goes out at once. Until then select still searches the previous list. The weak reference
    // lets the player go while the block waits.
    dispatch::mainQueue().async([weak, records = std::move(records)] {
        if (auto self = weak.lock()) self->_qualities.sendWithoutCompare(records);
    });
}

}  // namespace zuvo
