#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"

#include "Core/Dispatch/MainQueue.h"
#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"

#include <cmath>
#include <utility>

namespace zuvo {

const Logger& ZuvoHlsTech::logger() {
    static const Logger log{"ZuvoHlsTech"};
    return log;
}

namespace {

constexpr TechStatePolicy policy{TechStatePolicy::Reported::given, TechStatePolicy::Hold::weakly, true};

}  // namespace

ZuvoHlsTech::ZuvoHlsTech() : machine_(policy, core_, [this] { return weak_from_this(); }, reactions()) {}

std::shared_ptr<ZuvoHlsTech> ZuvoHlsTech::create() { return std::shared_ptr<ZuvoHlsTech>(new ZuvoHlsTech()); }

ZuvoHlsTech::~ZuvoHlsTech() = default;

// Queues even when already on the main queue, so work never runs inside the caller. It does
// nothing from the constructor, where weak_from_this is still empty.
void ZuvoHlsTech::onMainQueue(std::function<void(ZuvoHlsTech&)> work) {
    std::weak_ptr<ZuvoHlsTech> weak = weak_from_this();
    dispatch::mainQueue().async([weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

std::vector<TechQualityPtr> ZuvoHlsTech::qualities() const {
    return {availableQualities_.begin(), availableQualities_.end()};
}

// State -----------------------------------------------------------------------------------------

TechStateReactions ZuvoHlsTech::reactions() {
    auto table = seekableReactions(core_, stateBeforeSeek_);
    table.playing = [this] { playAt(playbackRate_); };
    table.completed = [this] {
        stateBeforeSeek_.reset();
        core_.player->pause();
        core_.reportEnd(logger());
    };
    return table;
}

// Commands --------------------------------------------------------------------------------------

void ZuvoHlsTech::play(std::optional<TechPlayingContext> context) {
    double delay = context == TechPlayingContext::didBecomeActive ? 1.0 : 0.0;
    cancelWaitingPlay();
    waitingPlay_ = dispatch::mainQueue().asyncAfter(delay, [self = shared_from_this()] {
        // Cleared before the change, so nothing later tries to cancel the job that is now running.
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
    core_.player->pause();
}

void ZuvoHlsTech::stop() {
    cancelWaitingPlay();
    ++seekGeneration_;  // a seek still in flight completes with false and leaves the state alone
    changeState(TechState::idle(), false);
    core_.player->pause();
    core_.player->replaceCurrentItem(nullptr);
}

void ZuvoHlsTech::end() {
    // A platform seek to the very end of a stream can land anywhere: the end is a seek there.
    if (core_.duration > 0 && strategy_) return seek(core_.duration);
    if (strategy_) strategy_->end();
}

void ZuvoHlsTech::setPlaybackRate(TechPlaybackRate rate) {
    playbackRate_ = rate;
    if (!core_.state.is<TechState::Playing>()) return;
    playAtLater();
}

void ZuvoHlsTech::playAtLater() {
    // Only while still playing when the job runs: a pause, seek or switch since then wins.
    onMainQueue([](ZuvoHlsTech& self) {
        if (self.core_.state.is<TechState::Playing>()) self.playAt(self.playbackRate_);
    });
}

void ZuvoHlsTech::playAt(TechPlaybackRate rate) {
    float wanted = rate.rawValue();
    float current = core_.player->rate();
    if (current != wanted || std::isnan(current) || std::isnan(wanted)) core_.player->setRate(wanted);
}

// Volume ----------------------------------------------------------------------------------------

void ZuvoHlsTech::setVolume(float volume) {
    core_.volume = volume;
    applyVolume(weak_from_this(), *core_.player, *core_.systemVolume, volume);
}

}  // namespace zuvo
