/*
 * Carries out seeks in an HLS stream and decides which state follows. The state to return to is
 * kept in stateBeforeSeek_ and the tech goes to seeking; then the target goes to the strategy,
 * whose callback ends in didSeek, or, close to the end, to a queued job that completes the stream.
 * A counter raised for each seek that gets that far makes an older one report false and change
 * nothing.
 */
#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"

#include "Packages/Tech/ZuvoTech/HandleSeekTime.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

void ZuvoHlsTech::seek(double to, std::function<void(bool)> completion) {
    // Must come before the change to seeking, since it reads the state that the seek interrupts.
    handleStateBeforeSeek(to);
    double target = handleSeekTime(to, core_.duration, false);
    changeState(TechState::seeking(target), true);
    // Without a strategy the seek counts as unfinished: the remembered state returns and
    // completion gets false.
    if (!strategy_) return didSeek(target, false, completion);
    auto generation = ++seekGeneration_;
    if (endsInTheLastSecond(target)) return finishAtEnd(generation, completion);
    std::weak_ptr<ZuvoHlsTech> weak = weak_from_this();
    strategy_->seek(target, [weak, target, generation, completion](bool finished) {
        auto self = weak.lock();
        if (!self || self->seekGeneration_ != generation) {
            if (completion) completion(false);
            return;
        }
        self->didSeek(target, finished, completion);
    });
}

void ZuvoHlsTech::didSeek(double target, bool finished, const std::function<void(bool)>& completion) {
    if (!finished || stateBeforeSeek_ == core_.state) {
        if (stateBeforeSeek_) changeState(*stateBeforeSeek_, false);
        stateBeforeSeek_.reset();
        if (completion) completion(false);
        return;
    }
    if (core_.duration != 0 && isNearEnd()) {
        changeState(TechState::completed(), true);
    } else if (stateBeforeSeek_ && !(*stateBeforeSeek_ == core_.state)) {
        // Emptied before the change, so whatever the change sets off finds no remembered state.
        auto remembered = *std::exchange(stateBeforeSeek_, std::nullopt);
        changeState(remembered, true);
    } else if (core_.state.is<TechState::Completed>()) {
        changeState(TechState::paused(), true);
    }
    // While playing, the time ticks report the position.
    if (!core_.state.is<TechState::Playing>()) {
        if (auto delegate = this->delegate()) delegate->didChangeTime(target);
    }
    stateBeforeSeek_.reset();
    if (completion) completion(true);
}

// With a duration of 100, a target of 99.2 leaves 0.8 and counts, while 99 leaves exactly 1 and
// goes to the strategy.
bool ZuvoHlsTech::endsInTheLastSecond(double target) const {
    // The platform seek goes to the whole second above the target: at or past the end, a
    // stream's seek lands anywhere, and less than a second before it the seek completes anyway.
    return core_.duration > 0 && (core_.duration - target < 1.0 || std::ceil(target) >= core_.duration);
}

void ZuvoHlsTech::finishAtEnd(std::uint64_t generation, std::function<void(bool)> completion) {
    onMainQueue([generation, completion = std::move(completion)](ZuvoHlsTech& self) {
        if (self.seekGeneration_ != generation) {
            if (completion) completion(false);
            return;
        }
        self.stateBeforeSeek_.reset();
        self.changeState(TechState::completed(), true);
        self.showPictureBeforeTheEnd();
        if (auto delegate = self.delegate()) delegate->didChangeTime(self.core_.duration);
        if (completion) completion(true);
    });
}

// A duration of 90 gives 89000/1000, second 89; for one below a second, max keeps the position at
// 0.
void ZuvoHlsTech::showPictureBeforeTheEnd() {
    // The paused player shows the whole second before the end, a position every seek reaches.
    core_.player->seek(media::Time(static_cast<std::int64_t>(std::max(0.0, std::floor(core_.duration - 1))) * 1000, 1000));
}

bool ZuvoHlsTech::isNearEnd() const {
    double time = core_.player->currentTime().seconds();
    // A player time that is not finite counts as position 0.
    double remaining = std::isfinite(time) ? core_.duration - time : core_.duration;
    return remaining < 1.0;
}

void ZuvoHlsTech::handleStateBeforeSeek(double seekPosition) {
    if (core_.state.is<TechState::Ready>()) {
        stateBeforeSeek_ = TechState::paused();
    } else if (core_.state.is<TechState::Seeking>()) {
        // A seek during a seek keeps the first remembered state: playing, seek to 10, seek to 20
        // still returns to playing.
        return;
    } else if (core_.state.is<TechState::Buffering>()) {
        stateBeforeSeek_ = TechState::playing();
    } else if (core_.state.is<TechState::Completed>()) {
        if (core_.duration > seekPosition) {
            stateBeforeSeek_ = TechState::paused();
        } else if (core_.duration != 0 && isNearEnd()) {
            stateBeforeSeek_ = TechState::completed();
        }
    } else {
        stateBeforeSeek_ = core_.state;
    }
}

}  // namespace zuvo
