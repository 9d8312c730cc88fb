#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"

#include "Core/Dispatch/MainQueue.h"
#include "Packages/Tech/ZuvoTech/Playback/TechAudioSession.h"
#include "Packages/Tech/ZuvoTech/TechPipControllerImpl.h"

#include <cmath>
#include <utility>

namespace zuvo {

const Logger& ZuvoHlsTech::logger() {
    static const Logger log{"ZuvoHlsTech"};
    return log;
}

ZuvoHlsTech::ZuvoHlsTech()
    : player_(TechAVPlayer::create()),
      audioSession_(media::AudioSession::shared()),
      systemVolume_(TechSystemVolume::create()) {
    layer_ = media::PlayerLayer::create(player_);
    volume_ = audioSession_->outputVolume().value();
}

std::shared_ptr<ZuvoHlsTech> ZuvoHlsTech::create() { return std::shared_ptr<ZuvoHlsTech>(new ZuvoHlsTech()); }

ZuvoHlsTech::~ZuvoHlsTech() {
    cancellables_.removeAll();
    if (timeObserver_) player_->removeTimeObserver(timeObserver_);
    deactivateSessionLater(audioSession_);
}

void ZuvoHlsTech::onMainQueue(std::function<void(ZuvoHlsTech&)> work) {
    std::weak_ptr<ZuvoHlsTech> weak = weak_from_this();
    dispatch::mainQueue().async([weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

std::shared_ptr<TechPipController> ZuvoHlsTech::pipController() {
    if (!pipControllerMade_) {
        pipControllerMade_ = true;
        pipController_ = TechPipControllerImpl::create(layer_);
    }
    return pipController_;
}

double ZuvoHlsTech::currentTime() const {
    if (state_.is<TechState::Completed>() && duration_ > 0) return duration_;
    double seconds = player_->currentTime().seconds();
    return std::isfinite(seconds) ? seconds : 0;
}

std::vector<TechQualityPtr> ZuvoHlsTech::qualities() const {
    return {availableQualities_.begin(), availableQualities_.end()};
}

// State -----------------------------------------------------------------------------------------

void ZuvoHlsTech::setState(const TechState& state) {
    TechState previous = state_;
    state_ = state;
    if (state_ == previous) return;
    if (previous.isError() && (state_.is<TechState::Completed>() || state_.is<TechState::Playing>())) state_ = previous;
}

void ZuvoHlsTech::changeState(const TechState& state, bool allowControl) {
    TechState old = state_;
    setState(state);
    if (!(state_ == state) || old == state) return;
    onMainQueue([state, allowControl](ZuvoHlsTech& self) {
        if (allowControl) self.handleStateChange(state);
        if (auto delegate = self.delegate()) delegate->didChangeState(state);
    });
}

// Commands --------------------------------------------------------------------------------------

void ZuvoHlsTech::play(std::optional<TechPlayingContext> context) {
    double delay = context == TechPlayingContext::didBecomeActive ? 1.0 : 0.0;
    cancelWaitingPlay();
    waitingPlay_ = dispatch::mainQueue().asyncAfter(delay, [self = shared_from_this()] {
        self->waitingPlay_.reset();
        self->changeState(TechState::playing(), true);
    });
}

void ZuvoHlsTech::cancelWaitingPlay() {
    if (auto job = std::exchange(waitingPlay_, {}).lock()) job->cancel();
}

void ZuvoHlsTech::pause() {
    cancelWaitingPlay();
    changeState(TechState::paused(), true);
    // At once, not only when the change is handled: until then the player's own signals would
    // still speak of the playing that the pause ends.
    player_->pause();
}

void ZuvoHlsTech::stop() {
    cancelWaitingPlay();
    ++seekGeneration_;  // a seek still in flight completes with false and leaves the state alone
    changeState(TechState::idle(), false);
    player_->pause();
    player_->replaceCurrentItem(nullptr);
}

void ZuvoHlsTech::end() {
    // A platform seek to the very end of a stream can land anywhere: the end is a seek there.
    if (duration_ > 0 && strategy_) return seek(duration_);
    if (strategy_) strategy_->end();
}

void ZuvoHlsTech::setPlaybackRate(TechPlaybackRate rate) {
    playbackRate_ = rate;
    if (!state_.is<TechState::Playing>()) return;
    playAtLater();
}

void ZuvoHlsTech::playAtLater() {
    // Only while still playing when the job runs: a pause, seek or switch since then wins.
    onMainQueue([](ZuvoHlsTech& self) {
        if (self.state_.is<TechState::Playing>()) self.playAt(self.playbackRate_);
    });
}

void ZuvoHlsTech::playAt(TechPlaybackRate rate) {
    float wanted = rate.rawValue();
    float current = player_->rate();
    if (current != wanted || std::isnan(current) || std::isnan(wanted)) player_->setRate(wanted);
}

// Volume and audio session ----------------------------------------------------------------------

void ZuvoHlsTech::setVolume(float volume) {
    volume_ = volume;
    player_->setVolume(volume);
    std::weak_ptr<ZuvoHlsTech> weak = weak_from_this();
    changeSystemVolume(volume_, [weak, delegate = delegate_] {
        auto self = weak.lock();
        auto receiver = delegate.lock();
        if (self && receiver) receiver->didChangeVolume(self->volume_);
    });
}

void ZuvoHlsTech::changeSystemVolume(float volume, std::function<void()> completion) {
    systemVolume_->changeSystemVolume(volume, std::move(completion));
}

void ZuvoHlsTech::activateSession() { zuvo::activateSession(*audioSession_); }

}  // namespace zuvo
