#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"

#include "Core/Dispatch/MainQueue.h"
#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"
#include "Packages/Tech/ZuvoTech/Playback/TechAudioSession.h"
#include "Packages/Tech/ZuvoTech/TechPipControllerImpl.h"

#include <cmath>

namespace zuvo {

ZuvoMP4Tech::ZuvoMP4Tech()
    : audioSession_(media::AudioSession::shared()), player_(TechAVPlayer::create()) {
    layer_ = media::PlayerLayer::create(player_);
    volume_ = audioSession_->outputVolume().value();
}

std::shared_ptr<ZuvoMP4Tech> ZuvoMP4Tech::create() { return std::make_shared<ZuvoMP4Tech>(); }

ZuvoMP4Tech::~ZuvoMP4Tech() {
    if (loadingAsset_) loadingAsset_->cancelLoading();
    if (timeObserver_) player_->removeTimeObserver(timeObserver_);
    deactivateSessionLater(audioSession_);
}

std::shared_ptr<TechPipController> ZuvoMP4Tech::pipController() {
    if (!pipControllerMade_) {
        pipControllerMade_ = true;
        pipController_ = TechPipControllerImpl::create(layer_);
    }
    return pipController_;
}

double ZuvoMP4Tech::currentTime() const {
    if (state_.is<TechState::Completed>() && duration_ > 0) return duration_;
    double seconds = player_->currentTime().seconds();
    return std::isfinite(seconds) ? seconds : 0;
}

const std::vector<std::string>& ZuvoMP4Tech::automaticallyLoadedAssetKeys() { return fileAutomaticallyLoadedAssetKeys(); }

// State ---------------------------------------------------------------------------------------

void ZuvoMP4Tech::setState(TechState state) {
    if (!assignState(state_, std::move(state))) return;
    std::weak_ptr<ZuvoMP4Tech> weak = weak_from_this();
    dispatch::mainQueue().async([weak] {
        if (auto self = weak.lock()) self->handleStateChange(self->state_);
    });
}

void ZuvoMP4Tech::handleStateChange(const TechState& state) {
    if (stateBeforeSeek_ != state) {
        if (auto ready = state.get<TechState::Ready>()) {
            activateSession(*audioSession_);
            if (ready->duration && std::isfinite(*ready->duration)) duration_ = *ready->duration;
        } else if (state.is<TechState::Seeking>() || state.is<TechState::Paused>()) {
            player_->pause();
        } else if (state.is<TechState::Playing>()) {
            playAt(playbackRate_);
        } else if (state.is<TechState::Completed>()) {
            stateBeforeSeek_.reset();
            log_.info("ZuvoTech.player.end");
            if (auto delegate = delegate_.lock(); delegate && duration_ > 0) delegate->didChangeTime(duration_);
        }
    }
    if (auto delegate = delegate_.lock()) delegate->didChangeState(state);
}

void ZuvoMP4Tech::playAt(TechPlaybackRate rate) {
    if (player_->rate() == rate.rawValue()) return;
    std::weak_ptr<ZuvoMP4Tech> weak = weak_from_this();
    // Only while still playing when the job runs: a pause or seek given since then wins.
    dispatch::mainQueue().async([weak, rate] {
        auto self = weak.lock();
        if (self && self->state_.is<TechState::Playing>()) self->player_->setRate(rate.rawValue());
    });
}

// Commands ------------------------------------------------------------------------------------

void ZuvoMP4Tech::play(std::optional<TechPlayingContext>) { setState(TechState::playing()); }

void ZuvoMP4Tech::pause() {
    setState(TechState::paused());
    // At once, not only when the change is handled: until then the player's own status would
    // still speak of the playing that the pause ends, and put `playing` back.
    player_->pause();
}

void ZuvoMP4Tech::stop() {
    setState(TechState::idle());
    player_->pause();
    player_->replaceCurrentItem(nullptr);
}

void ZuvoMP4Tech::end() {
    if (duration_ <= 0) return;
    player_->pause();
    player_->seek(media::Time(static_cast<std::int64_t>(std::floor(duration_)) * 1000, 1000));
}

void ZuvoMP4Tech::setPlaybackRate(TechPlaybackRate rate) {
    playbackRate_ = rate;
    if (state_.is<TechState::Playing>()) playAt(playbackRate_);
}

void ZuvoMP4Tech::setVolume(float volume) {
    volume_ = volume;
    applyVolume(weak_from_this(), *player_, *systemVolume_, volume);
}

}  // namespace zuvo
