#pragma once

namespace zuvo::media {

/// Whether a player can play at all. Numbered as media frameworks number it (failed = 2).
enum class PlayerStatus { unknown = 0, readyToPlay = 1, failed = 2 };

/// Whether an item is ready to play (its media prepared) or failed.
enum class PlayerItemStatus { unknown = 0, readyToPlay = 1, failed = 2 };

/// What a player is doing about its rate: paused, waiting to play at it, or playing.
enum class TimeControlStatus { paused = 0, waitingToPlayAtSpecifiedRate = 1, playing = 2 };

/// Why a player waits (its time-control status is `waitingToPlayAtSpecifiedRate`).
enum class WaitingReason {
    /// Not enough media buffered to play without stalling.
    toMinimizeStalls,
    /// Judging whether the network keeps up before starting.
    whileEvaluatingBufferingRate,
    /// The player has no current item.
    withNoItemToPlay,
};

/// What a player does when its current item plays to the end.
enum class ActionAtItemEnd { advance, pause, none };

const char* toString(PlayerStatus status);
const char* toString(PlayerItemStatus status);
const char* toString(TimeControlStatus status);
const char* toString(WaitingReason reason);

}  // namespace zuvo::media
