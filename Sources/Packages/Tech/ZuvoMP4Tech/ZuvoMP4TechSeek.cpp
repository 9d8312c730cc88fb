/*
 * Moves the player to a whole second while the state is `seeking`, then brings back the state held
 * before. stateBeforeSeek_ carries that state from seek() to didFinishSeek(), also across seeks
 * that overlap; landing near the end gives `completed` instead.
 */
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"

#include "Packages/Tech/ZuvoTech/HandleSeekTime.h"

#include <cmath>

namespace zuvo {

void ZuvoMP4Tech::seek(double to, std::function<void(bool)> completion) {
    // Must read state_ before `seeking` replaces it.
    stateBeforeSeek_ = stateToRestore(to);
    double target = handleSeekTime(std::floor(to), duration_, false);
    setState(TechState::seeking(target));
    media::Time seekTime(static_cast<std::int64_t>(std::floor(target)) * 1000, 1000);
    std::weak_ptr<ZuvoMP4Tech> weak = weak_from_this();
    player_->seek(seekTime, [weak, seekTime, completion = std::move(completion)](bool finished) {
        auto self = weak.lock();
        if (!self || !finished) {
            if (completion) completion(false);
            return;
        }
        self->didFinishSeek(seekTime, completion);
    });
}

std::optional<TechState> ZuvoMP4Tech::stateToRestore(double seekPosition) const {
    if (state_.is<TechState::Ready>()) return TechState::paused();
    if (state_.is<TechState::Buffering>()) return TechState::playing();
    // Playing, seek to 10, seek to 20: the second keeps the saved `playing` instead of saving
    // `seeking`.
    if (state_.is<TechState::Seeking>()) return stateBeforeSeek_;
    if (state_.is<TechState::Completed>()) return duration_ > seekPosition ? TechState::paused() : stateBeforeSeek_;
    return state_;
}

void ZuvoMP4Tech::didFinishSeek(media::Time seekTime, const std::function<void(bool)>& completion) {
    if (lessThanASecondLeft()) {
        setState(TechState::completed());
    } else if (stateBeforeSeek_ && *stateBeforeSeek_ != state_) {
        setState(*std::exchange(stateBeforeSeek_, std::nullopt));
    } else if (state_.is<TechState::Completed>()) {
        setState(TechState::paused());
    }
    // Periodic ticks come with playback, so in any other state the new position is reported here.
    if (!state_.is<TechState::Playing>()) {
        if (auto delegate = delegate_.lock()) delegate->didChangeTime(seekTime.seconds());
    }
    stateBeforeSeek_.reset();
    if (completion) completion(true);
}

bool ZuvoMP4Tech::lessThanASecondLeft() const {
    if (duration_ == 0) return true;
    double now = player_->currentTime().seconds();
    // With duration_ 60, a position of 59 leaves 1.0 and is not the end; 59.5 leaves 0.5 and is.
    double left = std::isfinite(now) ? duration_ - now : duration_;
    return left < 1.0;
}

}  // namespace zuvo
