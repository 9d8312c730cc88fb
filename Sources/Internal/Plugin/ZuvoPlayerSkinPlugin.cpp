/*
 * Connects a player to the on-screen skin in both directions. Player values arrive through
 * subscriptions on the main queue and update the skin, while the skin's actions come back as
 * delegate calls that steer the player or invoke the host's callbacks. The skin does not exist
 * until the first ready state and is replaced at each later one, so code that touches skin_ tests
 * it or runs where it is known to be set. The player is held weakly and locked for each use.
 */
#include "Internal/Plugin/ZuvoPlayerSkinPlugin.h"

#include "Core/Dispatch/MainQueue.h"
#include "Core/Notifications/NotificationCenter.h"
#include "Packages/ZuvoUI/Common/LayoutDevice.h"

#include <any>
#include <cmath>

namespace zuvo {

using dispatch::mainQueue;

// Subscribing and the tap handler need weak pointers to the plugin, which exist only once a
// shared_ptr owns it, so both are set up here and not in the constructor.
std::shared_ptr<ZuvoPlayerSkinPlugin> ZuvoPlayerSkinPlugin::create(const PlayerPtr& player,
                                                                   const EventTransmittablePtr& eventBus,
                                                                   const PlayerPluginSettingsPtr& settings) {
    auto plugin = std::make_shared<ZuvoPlayerSkinPlugin>(player, eventBus, settingsOr<Settings>(settings, Settings{}));
    plugin->subscribe();
    // The plugin owns the view and the view its recognizer, so a strong pointer in the handler
    // would close a cycle.
    plugin->view_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak = plugin->weak()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->startAnimation(true);
    }));
    return plugin;
}

ZuvoPlayerSkinPlugin::ZuvoPlayerSkinPlugin(const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                           Settings settings)
    : view_(ui::View::create()), player_(player), eventBus_(eventBus), settings_(std::move(settings)) {}

/// `body` with the plugin, on the main queue, while the plugin lives.
template <class T, class F>
static auto weakly(std::weak_ptr<ZuvoPlayerSkinPlugin> weak, F body) {
    return [weak, body](const T& value) {
        if (auto self = weak.lock()) body(*self, value);
    };
}

void ZuvoPlayerSkinPlugin::subscribe() {
    auto player = player_.lock();
    // Without a player nothing is subscribed, not even the device-class notification.
    if (!player) return;
    player->content()
        .receiveOn(mainQueue())
        .sink(weakly<PlayerContentPtr>(weak(), [](ZuvoPlayerSkinPlugin& self, const PlayerContentPtr& content) {
            if (!content) return;
            auto type = content->content();
            if (auto mp4 = type.get<ContentType::Mp4>(); mp4 && mp4->loop) self.contentType_ = ZuvoContentUIType::loop;
        }))
        .store(cancellables_);
    player->state()
        .receiveOn(mainQueue())
        .sink(weakly<PlayerState>(weak(), [](ZuvoPlayerSkinPlugin& self, const PlayerState& state) {
            self.stateChanged(state);
        }))
        .store(cancellables_);
    player->currentTime()
        .receiveOn(mainQueue())
        .sink(weakly<double>(weak(), [](ZuvoPlayerSkinPlugin& self, const double& time) {
            // While the user drags the timeline, playback time is ignored; otherwise each tick
            // would pull the slider away from the finger.
            if (!self.isTimelineSliderMoving_) self.changeSkinTime(time);
        }))
        .store(cancellables_);
    player->cache()
        .receiveOn(mainQueue())
        .sink(weakly<double>(weak(), [](ZuvoPlayerSkinPlugin& self, const double& cache) {
            if (self.skin_) self.skin_->changeBuffer(float(cache));
            if (auto player = self.player_.lock()) self.changeSkin(player->state().value());
        }))
        .store(cancellables_);
    player->volume()
        .receiveOn(mainQueue())
        .sink(weakly<float>(weak(), [](ZuvoPlayerSkinPlugin& self, const float& volume) {
            // Volume changes before the first skin need no storing, since createSkin reads the
            // current volume from the player.
            if (self.skin_) self.skin_->changeValue(ZuvoVerticalSliderType::volume, volume);
        }))
        .store(cancellables_);
    // The skin's sizes are taken for one device class when it is made.
    NotificationCenter::defaultCenter()
        ->publisher(LayoutDevice::didChangeNotification)
        .sink(weakly<Notification>(weak(), [](ZuvoPlayerSkinPlugin& self, const Notification&) { self.rebuildSkin(); }))
        .store(cancellables_);
}

// A ready state builds the skin before changeSkin runs at the end, so the state is applied to the
// new skin and not to the one being replaced.
void ZuvoPlayerSkinPlugin::stateChanged(const PlayerState& state) {
    if (auto ready = state.get<PlayerState::Ready>()) {
        isAfterReady_ = true;
        handleReadyState(ready->position, ready->duration);
    } else if (state.is<PlayerState::Paused>() || state.is<PlayerState::Seeking>() || state.is<PlayerState::Playing>()) {
        startAnimation(false);
    } else if (state.is<PlayerState::Completed>()) {
        startAnimation(false);
        if (skin_) skin_->changeSeekForward(false);
    }
    changeSkin(state);
}

void ZuvoPlayerSkinPlugin::handleReadyState(double position, std::optional<double> duration) {
    // Loop wins over the duration. Otherwise a missing, zero, negative or NaN duration means live;
    // the negated comparison is what catches NaN. Position 12 with duration 90 gives standard with
    // the time model 12 of 90.
    ZuvoContentUIType kind = ZuvoContentUIType::standard;
    std::optional<ZuvoPlayerSkinTimeModel> time;
    if (contentType_ == ZuvoContentUIType::loop) kind = ZuvoContentUIType::loop;
    else if (!duration || !(*duration > 0)) kind = ZuvoContentUIType::live;
    else time = ZuvoPlayerSkinTimeModel{position, *duration};
    auto player = player_.lock();
    // The old skin stays in place if the player is gone.
    if (!player) return;
    // Passing the current viewMode lets a skin built during fullscreen start out as fullscreen.
    auto skin = createSkin(viewMode, *player, settings_, kind, time, weak());
    if (skin_) skin_->removeFromSuperview();
    skin_ = skin;
    view_->addSubview(skin);
    setupSkinListeners(*skin);
    ui::LayoutConstraint::activate({
        skin->topAnchor().constraintEqualTo(view_->topAnchor()),
        skin->leadingAnchor().constraintEqualTo(view_->leadingAnchor()),
        skin->trailingAnchor().constraintEqualTo(view_->trailingAnchor()),
        skin->bottomAnchor().constraintEqualTo(view_->bottomAnchor()),
    });
}

void ZuvoPlayerSkinPlugin::rebuildSkin() {
    auto player = player_.lock();
    if (!skin_ || !player) return;  // none before the first ready
    const double duration = player->duration().value();
    // The player's plain number may be infinite, NaN or 0, which the ready path expresses as no
    // duration; converting it here makes the rebuilt skin a live one unless the content loops.
    handleReadyState(player->currentTime().value(),
                     std::isfinite(duration) && duration > 0 ? std::optional(duration) : std::nullopt);
    // The model passed to a new skin carries volume, state and time but no buffer, so the buffer
    // has to be sent again. skin_ cannot be null here: it was tested above, and the locked player
    // guarantees that handleReadyState replaced it.
    skin_->changeBuffer(float(player->cache().value()));
    changeSkin(player->state().value());
    startAnimation(false);
}

std::shared_ptr<ZuvoPlayerSkinView> ZuvoPlayerSkinPlugin::createSkin(
    ZuvoViewMode viewMode, const Player& player, const Settings& settings, ZuvoContentUIType contentType,
    std::optional<ZuvoPlayerSkinTimeModel> time, const std::weak_ptr<ZuvoPlayerSkinViewDelegate>& delegate) {
    ZuvoPlayerSkinViewModel model;
    model.viewMode = viewMode;
    model.volume = player.volume().value();
    model.state = mapToSkinState(player.state().value(), player);
    model.contentType = contentType;
    // Live and looping content get no time, even if the caller passes one.
    model.time = contentType == ZuvoContentUIType::standard ? time : std::nullopt;
    if (auto locale = player.locale()) model.localeLanguage = locale->rawValue();
    // Each area is switched on only if the host supplied the matching callback, so the skin is
    // told which actions have a receiver.
    CustomizableAreaSettings area{bool(settings.onFullscreen), bool(settings.onPip), bool(settings.onSettings)};
    auto skin = ZuvoPlayerSkinView::create(model, area);
    // Otherwise constraints derived from the view's frame would compete with the edge constraints
    // set in handleReadyState.
    skin->setTranslatesAutoresizingMaskIntoConstraints(false);
    skin->delegate = delegate;
    return skin;
}

void ZuvoPlayerSkinPlugin::setupSkinListeners(ZuvoPlayerSkinView& skin) {
    // The previous skin is gone from the screen; its announcements end with it.
    skinCancellables_.removeAll();
    // The callbacks hold the bus itself and not the plugin, so they do not keep the plugin alive.
    auto bus = eventBus_;
    skin.timelineTopMargin()
        .sink([bus](const ui::Length& margin) { bus->sendArgument(bottomPanelMarginEvent, std::any(margin)); })
        .store(skinCancellables_);
    skin.areMainElementsVisible()
        .sink([bus](const bool& visible) { bus->sendArgument(panelVisibilityEvent, std::any(visible)); })
        .store(skinCancellables_);
}

// The skin view's actions.

void ZuvoPlayerSkinPlugin::playbackButtonPressed(ZuvoPlaybackButtonType type) {
    cancelHide();
    auto player = player_.lock();
    if (!player) return;
    // Any button type other than pause starts playback.
    if (type == ZuvoPlaybackButtonType::pause) player->pause();
    else player->play();
}

void ZuvoPlayerSkinPlugin::seekButtonPressed(ZuvoSeekButtonType type) {
    auto player = player_.lock();
    if (!player) return;
    double now = player->currentTime().value();
    // Steps 15 seconds from the current position: at 100 it asks for 115 or 85.
    player->seek(type == ZuvoSeekButtonType::forward ? now + 15 : now - 15);
}

void ZuvoPlayerSkinPlugin::settingsTapped() {
    startAnimation(false);
    // The callback is optional, so it is tested before the call.
    if (settings_.onSettings) settings_.onSettings();
}

void ZuvoPlayerSkinPlugin::volumeChanged(float value) {
    if (auto player = player_.lock()) player->changeVolume(value);
}

// A drag starts in the last branch, which freezes playback time on the skin and keeps the controls
// from hiding. Updates then move only the displayed time, and the player seeks once, when the drag
// finishes.
void ZuvoPlayerSkinPlugin::timelineDidChange(const ZuvoSliderState& state) {
    if (auto updating = state.get<ZuvoSliderState::Updating>()) {
        changeSkinTime(updating->value);
    } else if (auto finished = state.get<ZuvoSliderState::Finished>()) {
        // Cleared on release so that time reports from the player reach the skin again.
        setTimelineSliderMoving(false);
        if (auto player = player_.lock()) player->seek(finished->value);
        startAnimation(false);
    } else {
        setTimelineSliderMoving(true);
        cancelHide();
    }
}

void ZuvoPlayerSkinPlugin::setTimelineSliderMoving(bool moving) {
    isTimelineSliderMoving_ = moving;
    auto player = player_.lock();
    // After a drag the skin is brought back in line with the state the player has now.
    if (player && !moving) changeSkin(player->state().value());
}

// View modes.

void ZuvoPlayerSkinPlugin::changeGeometry(bool portrait) {
    // Deferred to the main queue with a weak pointer, so a request that outlives the plugin does
    // nothing. Rotation counts only if the host handles fullscreen.
    mainQueue().async([weak = weak(), portrait] {
        auto self = weak.lock();
        if (self && self->settings_.onFullscreen)
            self->viewModeChanged(portrait ? ZuvoViewMode::normal : ZuvoViewMode::fullscreen);
    });
}

void ZuvoPlayerSkinPlugin::viewModeChanged(ZuvoViewMode mode) {
    if (mode == ZuvoViewMode::pip) {
        // Picture in picture is left to the host and does not change viewMode, so the earlier mode
        // remains the one compared against later.
        if (settings_.onPip) settings_.onPip(true);
        return;
    }
    if (mode == viewMode) return;
    // The skin switches at once, while viewMode and the host follow in a later turn of the main
    // queue.
    if (skin_) skin_->changeFullscreen(mode == ZuvoViewMode::fullscreen);
    mainQueue().async([weak = weak(), mode] {
        auto self = weak.lock();
        // Two requests for one mode before this runs (two quick rotations) tell the host once.
        if (!self || self->viewMode == mode) return;
        const auto& onFullscreen = self->settings_.onFullscreen;
        if (mode == ZuvoViewMode::fullscreen && onFullscreen) onFullscreen(true);
        // The host hears false only when fullscreen is really being left.
        if (mode == ZuvoViewMode::normal && self->viewMode == ZuvoViewMode::fullscreen && onFullscreen)
            onFullscreen(false);
        // Set after the callbacks, so a host that reads viewMode from within them still sees the
        // previous mode.
        self->viewMode = mode;
    });
    startAnimation(false);
}

}  // namespace zuvo
