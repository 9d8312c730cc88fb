/*
 * Turns one engine state into one player state by testing its alternatives in turn. Nothing is
 * remembered between calls: the start position and the reason for a pause come in as arguments.
 * The ready and error states need more than a direct translation, so each has a helper.
 */
#include "Packages/ZuvoPlayerFactory/Players/Content/TechStateMapping.h"

#include "Core/ZuvoFoundation/Overloaded.h"

namespace zuvo {

namespace {

PlayerState ready(const TechState::Ready& ready, const std::optional<ContentPlayerAutoplay>& autoplay) {
    double position = autoplay ? autoplay->position : 0;
    // With a known duration of 30, a position of 30 is kept and 31 becomes 0; with no duration, a
    // position of 5 becomes 0.
    if (ready.duration ? position > *ready.duration : position > 0) position = 0;
    return PlayerState::ready(position, ready.duration);
}

PlayerState error(const TechError& error) {
    if (error.is<TechError::LoopDuration>()) return PlayerState::error(PlayerError::loop());
    // Copies the engine error into shared ownership, so the player error does not depend on the
    // lifetime of the engine state.
    return PlayerState::error(PlayerError::other(std::make_shared<TechError>(error)));
}

}  // namespace

PlayerState playerState(const TechState& state, const std::optional<ContentPlayerAutoplay>& autoplay,
                        bool pausedByObserver) {
    if (auto* r = state.get<TechState::Ready>()) return ready(*r, autoplay);
    if (auto* s = state.get<TechState::Seeking>()) return PlayerState::seeking(s->time);
    if (auto* e = state.get<TechState::Error>()) return error(e->error);
    if (state.is<TechState::Idle>()) return PlayerState::idle();
    if (state.is<TechState::Buffering>()) return PlayerState::buffering();
    if (state.is<TechState::Playing>()) return PlayerState::playing();
    if (state.is<TechState::Paused>()) return PlayerState::paused(pausedByObserver);
    if (state.is<TechState::Completed>()) return PlayerState::completed();
    // `uninitialized`, and `loading`, which the content player handles before mapping.
    return PlayerState::uninitialized();
}

}  // namespace zuvo
