/*
 * Maps each playback enumerator to its own name as a string literal, which the caller may keep and
 * must not free.
 */
#include "Platform/Media/PlaybackStatus.h"

namespace zuvo::media {

const char* toString(PlayerStatus status) {
    switch (status) {
        case PlayerStatus::unknown: return "unknown";
        case PlayerStatus::readyToPlay: return "readyToPlay";
        case PlayerStatus::failed: return "failed";
    }
    // Reached only by a number cast to the enum that matches no enumerator, such as 7; the other
    // overloads end the same way.
    return "?";
}

const char* toString(PlayerItemStatus status) {
    switch (status) {
        case PlayerItemStatus::unknown: return "unknown";
        case PlayerItemStatus::readyToPlay: return "readyToPlay";
        case PlayerItemStatus::failed: return "failed";
    }
    return "?";
}

const char* toString(TimeControlStatus status) {
    switch (status) {
        case TimeControlStatus::paused: return "paused";
        case TimeControlStatus::waitingToPlayAtSpecifiedRate: return "waitingToPlayAtSpecifiedRate";
        case TimeControlStatus::playing: return "playing";
    }
    return "?";
}

// There is no enumerator for "not waiting": a player expresses that with an empty optional, so
// check it before converting.
const char* toString(WaitingReason reason) {
    switch (reason) {
        case WaitingReason::toMinimizeStalls: return "toMinimizeStalls";
        case WaitingReason::whileEvaluatingBufferingRate: return "whileEvaluatingBufferingRate";
        case WaitingReason::withNoItemToPlay: return "withNoItemToPlay";
    }
    return "?";
}

}  // namespace zuvo::media
