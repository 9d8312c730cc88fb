/*
 * Drives one engine for the player's delegate: commands go down to the engine, and its callbacks
 * come back as player states, times and qualities. A state report passes through `mapped` and
 * `setState`, which stores it and then tells the delegate. `autoplay_` carries a position and a
 * play intent across loads: early seeks, quality switches and reloads write it, and the next ready
 * state with a duration starts from it. `pausedByObserver` marks a pause made by an interruption
 * or by the application leaving the foreground, so that only such a pause is undone later. Players
 * have to be made with `create`, which connects the engine and the observers.
 */
#include "Packages/ZuvoPlayerFactory/Players/Content/ContentPlayer.h"

#include "Packages/Tech/ZuvoTech/HandleSeekTime.h"
#include "Packages/ZuvoPlayerFactory/Players/Content/TechStateMapping.h"
#include "Packages/ZuvoPlayerFactory/Players/Controller/PlayerPictureInPictureControllerImpl.h"
#include "Core/Dispatch/MainQueue.h"
#include "Core/Notifications/NotificationNames.h"

#include <cassert>

// Being an `assert`, the check disappears in builds that define NDEBUG.
#define ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD() \
    assert(::zuvo::dispatch::isMainThread() && "the content player runs on the main queue only")

namespace zuvo {

std::shared_ptr<ContentPlayer> ContentPlayer::create(std::shared_ptr<Tech> tech, std::shared_ptr<ui::Layer> layer,
                                                     std::optional<Autoplay> autoplay,
                                                     std::shared_ptr<NotificationCenter> center) {
    // The delegate and the observers need a shared pointer to the player, which does not exist yet
    // inside the constructor, so they are connected afterwards.
    auto player = std::make_shared<ContentPlayer>(std::move(tech), std::move(layer), autoplay, std::move(center));
    player->tech_->setDelegate(player);
    player->observeInterruptions();
    player->observeApplication();
    player->observeBuffer();
    return player;
}

ContentPlayer::ContentPlayer(std::shared_ptr<Tech> tech, std::shared_ptr<ui::Layer> layer,
                             std::optional<Autoplay> autoplay, std::shared_ptr<NotificationCenter> center)
    : layer_(std::move(layer)), tech_(std::move(tech)), autoplay_(autoplay), center_(std::move(center)) {}

void ContentPlayer::observeInterruptions() {
    audioSessionInterruptionObserver = std::make_unique<AudioSessionInterruptionObserver>(center_);
    // The player owns the observer that holds these actions; a strong pointer in them would be a
    // cycle and keep the player alive.
    std::weak_ptr<ContentPlayer> weak = weak_from_this();
    audioSessionInterruptionObserver->interruptionBeganAction = [weak] {
        auto self = weak.lock();
        if (!self || !self->state_.is<PlayerState::Playing>()) return;
        // Set before the pause, so that `mapped` finds the flag even if the engine reports its new
        // state from inside the call.
        self->pausedByObserver = true;
        self->tech_->pause();
    };
    audioSessionInterruptionObserver->interruptionEndedAction = [weak](bool shouldResume) {
        auto self = weak.lock();
        if (self && shouldResume && self->state_ == PlayerState::paused(true)) self->play();
    };
}

void ContentPlayer::observeApplication() {
    std::weak_ptr<ContentPlayer> weak = weak_from_this();
    center_->publisher(ApplicationNotification::willResignActive)
        .sink([weak](const Notification&) {
            if (auto self = weak.lock()) self->willResignActive();
        })
        .store(cancellables);
    center_->publisher(ApplicationNotification::didBecomeActive)
        .sink([weak](const Notification&) {
            if (auto self = weak.lock()) self->didBecomeActive();
        })
        .store(cancellables);
}

void ContentPlayer::observeBuffer() {
    std::weak_ptr<ContentPlayer> weak = weak_from_this();
    tech_->cache()
        .sink([weak](double buffered) {
            if (auto self = weak.lock()) self->_cache.send(buffered);
        })
        .store(cancellables);
}

void ContentPlayer::willResignActive() {
    // The flag is tested first because `isPipActive` makes the controller when there is none. A
    // player whose controller was never requested is therefore not paused here.
    if (!isPipControllerInitialized || !state_.is<PlayerState::Playing>() || isPipActive()) return;
    pausedByObserver = true;
    tech_->pause();
}

void ContentPlayer::didBecomeActive() {
    if (state_ == PlayerState::paused(true) && !isPipActive()) tech_->play(TechPlayingContext::didBecomeActive);
}

bool ContentPlayer::isPipActive() { return pipController()->isActive().value(); }

// Makes the controller on first use. The flag also tells `willResignActive` that picture in
// picture has been requested.
const std::shared_ptr<PlayerPictureInPictureController>& ContentPlayer::pipController() {
    if (!isPipControllerInitialized) {
        isPipControllerInitialized = true;
        pipController_ = std::make_shared<PlayerPictureInPictureControllerImpl>(tech_->pipController());
    }
    return pipController_;
}

PlayerPlaybackRate ContentPlayer::playbackRate() const {
    auto rate = tech_->playbackRate();
    // A custom engine rate has no player counterpart and reads as normal. The cast below needs the
    // named cases to have the same numbers in both types.
    if (rate.isCustom()) return PlayerPlaybackRate::normal;
    return PlayerPlaybackRate(static_cast<PlayerPlaybackRate::Case>(rate.caseValue()));
}

void ContentPlayer::setPlaybackRate(PlayerPlaybackRate rate) {
    // Indexed by the number of the player's case, so the order must follow that enumeration, and a
    // case added there needs its entry here.
    static const TechPlaybackRate named[] = {TechPlaybackRate::rate0x25, TechPlaybackRate::rate0x50,
                                             TechPlaybackRate::rate0x75, TechPlaybackRate::normal,
                                             TechPlaybackRate::rate1x25, TechPlaybackRate::rate1x50,
                                             TechPlaybackRate::rate1x75, TechPlaybackRate::rate2x};
    tech_->setPlaybackRate(named[static_cast<PlayerPlaybackRate::Case>(rate)]);
}

// The pointer leads into `qualities_` and is valid only until `didChangeQualities` rebuilds the
// list.
const ContentQuality* ContentPlayer::find(const std::string& id) const {
    for (const auto& quality : qualities_) {
        if (quality.id() == id) return &quality;
    }
    return nullptr;
}

std::optional<ContentQuality> ContentPlayer::currentQuality() const {
    auto engineQuality = tech_->quality();
    if (!engineQuality) return std::nullopt;
    if (auto* found = find(engineQuality->id())) return *found;
    return std::nullopt;
}

void ContentPlayer::setCurrentQuality(const std::optional<ContentQuality>& quality) {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    if (!quality) return;
    auto* found = find(quality->id());
    if (!found) return;
    // Copied out before the switch, since the engine may report a new list during `select` and
    // invalidate `found`.
    auto engineQuality = found->quality;
    // Taken before `select` disturbs the engine. Switching at 42 seconds while playing stores 42
    // and true, and the next ready state with a duration resumes there.
    autoplay_ = Autoplay{tech_->currentTime(), state_.is<PlayerState::Playing>()};
    tech_->select(engineQuality);
}

std::vector<PlayerAudioTrack> ContentPlayer::audioTracks() const { return tech_->audioTracks(); }

void ContentPlayer::selectAudioTrack(const std::string& id) {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    // Read before the switch, when the position is still the old track's. It is stored only if the
    // engine reloads; a switch in place leaves `autoplay_` alone.
    const auto resume = Autoplay{tech_->currentTime(), state_.is<PlayerState::Playing>()};
    if (tech_->selectAudioTrack(id) == TechAudioSwitch::reloading) autoplay_ = resume;
}

void ContentPlayer::play() {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    if (state_.is<PlayerState::Ready>() || state_.is<PlayerState::Paused>() || state_.is<PlayerState::Seeking>()) {
        tech_->play();
    } else if (state_.is<PlayerState::Completed>()) {
        // Finished content is rewound first, and playback starts whatever the seek's result.
        std::weak_ptr<ContentPlayer> weak = weak_from_this();
        tech_->seek(0, [weak](bool) {
            if (auto self = weak.lock()) self->tech_->play();
        });
    } else if (!state_.is<PlayerState::Playing>()) {
        // States not named above, such as idle, buffering or error, cannot be started here, so the
        // delegate is asked to switch content.
        if (auto target = delegateIfAny()) target->requireSwitchContent(*this);
    }
}

void ContentPlayer::seek(double to, std::function<void(bool)> completion) {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    if (state_.is<PlayerState::Idle>() || state_.is<PlayerState::Loading>() || state_.is<PlayerState::Uninitialized>()) {
        // Nothing is loaded to seek in, so the position waits for the ready state and the
        // completion reports true at once. An earlier autostart choice is kept; without one it is
        // false.
        autoplay_ = Autoplay{to, autoplay_ ? autoplay_->autostart : false};
        if (completion) completion(true);
        return;
    }
    // Noted before the seek changes the state. From ready or completed there is no playing or
    // paused state to return to, so the callback picks one to leave seeking.
    bool resumes = state_.is<PlayerState::Ready>() || state_.is<PlayerState::Completed>();
    std::weak_ptr<ContentPlayer> weak = weak_from_this();
    tech_->seek(to, [weak, resumes, completion = std::move(completion)](bool result) {
        auto self = weak.lock();
        if (self && resumes && self->state_.is<PlayerState::Seeking>()) {
            if (self->autostarts()) {
                self->play();
            } else {
                self->tech_->pause();
            }
        }
        // Runs even if the player is gone by then.
        if (completion) completion(result);
    });
}

void ContentPlayer::setState(PlayerState state) {
    // Stored before the delegate is told, because the snapshot, and a delegate calling back, read
    // the new state.
    state_ = std::move(state);
    if (auto target = delegateIfAny()) target->didChangeState(state_, snapshotIfReady(), *this);
}

std::optional<PlaybackSnapshot> ContentPlayer::snapshotIfReady() const {
    if (!state_.is<PlayerState::Ready>()) return std::nullopt;
    return PlaybackSnapshot{duration(), time(), volume()};
}

PlayerState ContentPlayer::mapped(const TechState& state) {
    // The mark serves one state only: the next one mapped consumes it, whichever it is. After an
    // interruption the paused report gets true, and a later pause by the user gets false.
    bool byObserver = pausedByObserver.value_or(false);
    pausedByObserver.reset();
    return playerState(state, autoplay_, byObserver);
}

// Needs `autoplay_` to be set, which the caller checks. Ready is announced only after the seek, so
// the delegate first sees it with the starting position.
void ContentPlayer::startAt(double duration) {
    // A start at the end or past it is the end, as a seek there is: it does not wrap to 0.
    double start = handleSeekTime(autoplay_->position, duration, false);
    std::weak_ptr<ContentPlayer> weak = weak_from_this();
    tech_->seek(start, [weak, start, duration](bool) {
        auto self = weak.lock();
        if (!self) return;
        // With a duration of 120, a start of 120 reports ready at 120 and then completed, without
        // autostart; a start of 30 reports ready at 30 and may play.
        bool ended = !(start < duration) || self->tech_->state().is<TechState::Completed>();
        self->setState(PlayerState::ready(ended ? duration : start, duration));
        if (ended) {
            self->setState(PlayerState::completed());
        } else if (self->autostarts()) {
            self->play();
        }
        self->showLayer();
    });
}

void ContentPlayer::didChangeState(const TechState& state) {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    if (state.is<TechState::Loading>()) {
        // Loading only hides the layer: `state_` keeps its value and the delegate is not told.
        layer_->setHidden(true);
        return;
    }
    if (auto* ready = state.get<TechState::Ready>()) {
        // Live content has no duration and so ignores a stored position; a position of 0 needs no
        // seek either.
        if (ready->duration && autoplay_ && autoplay_->position > 0) {
            startAt(*ready->duration);
            return;
        }
        setState(mapped(state));
        // Has to follow `setState`, as `play` decides by `state_`.
        if (autostarts()) play();
        showLayer();
        return;
    }
    setState(mapped(state));
}

void ContentPlayer::didChangeTime(double time) {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    if (auto target = delegateIfAny()) target->didChangeTime(time, *this);
}

void ContentPlayer::didChangeVolume(float volume) {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    if (auto target = delegateIfAny()) target->didChangeVolume(volume, *this);
}

void ContentPlayer::didChangeQuality(const TechQualityPtr& quality) {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    if (!quality) return;
    // Matched by id against the last reported list; a quality that is not in it is dropped
    // silently.
    auto* found = find(quality->id());
    if (!found) return;
    auto target = delegateIfAny();
    if (target) target->didChangeQuality(*found, *this);
}

void ContentPlayer::willReloadQuality() {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    // Buffering counts as playing here, so a reload during a stall still resumes afterwards.
    bool playing = state_.is<PlayerState::Playing>() || state_.is<PlayerState::Buffering>();
    autoplay_ = Autoplay{tech_->currentTime(), playing};
}

void ContentPlayer::didChangeQualities(const std::vector<TechQualityPtr>& qualities) {
    ZUVO_CONTENT_PLAYER_ASSERT_MAIN_THREAD();
    // Rebuilt before the delegate hears of it, so a lookup made from its callback finds the new
    // entries.
    qualities_.clear();
    for (const auto& quality : qualities) qualities_.emplace_back(quality);
    if (auto target = delegateIfAny()) target->didChangeQualities(qualities_, *this);
}

}  // namespace zuvo
