#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"

#include "Core/Dispatch/MainQueue.h"
#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"
#include "Packages/Tech/ZuvoTech/Playback/TechAudioSession.h"

#include <cmath>

namespace zuvo {

ZuvoMP4LoopTech::ZuvoMP4LoopTech()
    : audioSession_(media::AudioSession::shared()), player_(media::QueuePlayer::create()) {
    layer_ = media::PlayerLayer::create(player_);
    volume_ = audioSession_->outputVolume().value();
}

std::shared_ptr<ZuvoMP4LoopTech> ZuvoMP4LoopTech::create() { return std::make_shared<ZuvoMP4LoopTech>(); }

ZuvoMP4LoopTech::~ZuvoMP4LoopTech() {
    if (loadingAsset_) loadingAsset_->cancelLoading();
    if (timeObserver_) player_->removeTimeObserver(timeObserver_);
    deactivateSessionLater(audioSession_);
    cancellables_.removeAll();
}

double ZuvoMP4LoopTech::currentTime() const {
    double seconds = player_->currentTime().seconds();
    return std::isfinite(seconds) ? seconds : 0;
}

const std::vector<std::string>& ZuvoMP4LoopTech::automaticallyLoadedAssetKeys() {
    return fileAutomaticallyLoadedAssetKeys();
}

// State ---------------------------------------------------------------------------------------

void ZuvoMP4LoopTech::setState(TechState state) {
    if (!assignState(state_, std::move(state))) return;
    // The job keeps the engine: a change made just before a release is still reported.
    dispatch::mainQueue().async([self = shared_from_this()] { self->handleStateChange(self->state_); });
}

void ZuvoMP4LoopTech::handleStateChange(const TechState& state) {
    if (auto ready = state.get<TechState::Ready>()) {
        activateSession(*audioSession_);
        if (ready->duration && std::isfinite(*ready->duration)) duration_ = *ready->duration;
    } else if (state.is<TechState::Playing>()) {
        player_->play();
    } else if (state.is<TechState::Paused>()) {
        player_->pause();
    }
    if (auto delegate = delegate_.lock()) delegate->didChangeState(state);
}

// Commands ------------------------------------------------------------------------------------

void ZuvoMP4LoopTech::play(std::optional<TechPlayingContext>) { setState(TechState::playing()); }

void ZuvoMP4LoopTech::pause() {
    setState(TechState::paused());
    // At once (see ZuvoMP4Tech::pause): a status of the playing player would put `playing` back.
    player_->pause();
}

void ZuvoMP4LoopTech::stop() {
    setState(TechState::idle());
    player_->pause();
    player_->replaceCurrentItem(nullptr);
}

void ZuvoMP4LoopTech::setVolume(float volume) {
    volume_ = volume;
    applyVolume(weak_from_this(), *player_, *systemVolume_, volume);
}

}  // namespace zuvo
