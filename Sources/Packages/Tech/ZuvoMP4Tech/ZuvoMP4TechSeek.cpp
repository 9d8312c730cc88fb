/*
 * Moves the player to a whole second and settles the state afterwards. `seek` saves the state to
 * return to, enters `seeking` and starts the player's seek; `didFinishSeek` then chooses
 * `completed`, the saved state or `paused`. `stateBeforeSeek_` links the two and is kept when a
 * seek starts during another.
 */
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"

#include "Packages/Tech/ZuvoTech/HandleSeekTime.h"

#include <cmath>

namespace zuvo {

void ZuvoMP4Tech::seek(double to, std::function<void(bool)> completion) {
    // Must come before `setState`, as it reads the state that `seeking` replaces.
    stateBeforeSeek_ = stateToRestore(to);
    double target = handleSeekTime(std::floor(to), core_.duration, false);
    setState(TechState::seeking(target));
    media::Time seekTime(static_cast<std::int64_t>(std::floor(target)) * 1000, 1000);
    std::weak_ptr<ZuvoMP4Tech> weak = weak_from_this();
    core_.player->seek(seekTime, [weak, seekTime, completion = std::move(completion)](bool finished) {
        auto self = weak.lock();
        if (!self || !finished) {
            if (completion) completion(false);
            return;
        }
        self->didFinishSeek(seekTime, completion);
    });
}

std::optional<TechState> ZuvoMP4Tech::stateToRestore(double seekPosition) const {
    if (core_.state.is<TechState::Ready>()) return TechState::paused();
    if (core_.state.is<TechState::Buffering>()) return TechState::playing();
    if (core_.state.is<TechState::Seeking>()) return stateBeforeSeek_;
    // With a duration of 12, a seek from the end to 11.9 gives `paused`; one to 12 keeps what was
    // saved.
    if (core_.state.is<TechState::Completed>()) return core_.duration > seekPosition ? TechState::paused() : stateBeforeSeek_;
    return core_.state;
}

void ZuvoMP4Tech::didFinishSeek(media::Time seekTime, const std::function<void(bool)>& completion) {
    if (lessThanASecondLeft()) {
        setState(TechState::completed());
    } else if (stateBeforeSeek_ && *stateBeforeSeek_ != core_.state) {
        setState(*std::exchange(stateBeforeSeek_, std::nullopt));
    } else if (core_.state.is<TechState::Completed>()) {
        setState(TechState::paused());
    }
    // While `playing` the time tick reports the position; in other states the delegate is told
    // here.
    if (!core_.state.is<TechState::Playing>()) {
        if (auto delegate = core_.delegate.lock()) delegate->didChangeTime(seekTime.seconds());
    }
    stateBeforeSeek_.reset();
    if (completion) completion(true);
}

bool ZuvoMP4Tech::lessThanASecondLeft() const {
    if (core_.duration == 0) return true;
    double now = core_.player->currentTime().seconds();
    // A time that is not finite counts as the start. Of 12 s, a position of 11 leaves exactly 1,
    // which is not yet the end.
    double left = std::isfinite(now) ? core_.duration - now : core_.duration;
    return left < 1.0;
}

}  // namespace zuvo
