#pragma once

#include "Core/Dispatch/WorkItem.h"
#include "Platform/Media/Time.h"

#include <functional>
#include <memory>

namespace zuvo::media {

class Player;

/// A periodic time observer of a player (the token `addPeriodicTimeObserver` returns). Its block
/// runs on the main queue with the player's time:
/// - while the position advances, each time it passes a multiple of the interval (at rate 2,
///   twice per second of wall time for an interval of one second);
/// - when the position starts or stops advancing (play, pause, a stall, the item's end), with
///   the time then: at the end of a 69.6 s item the block sees 69.6, which no multiple of one
///   second reaches;
/// - when the time jumps (a seek lands, a looping item starts over), with the new time.
/// Runs for a start, stop or jump are queued at the event and carry the time of the event.
/// Nothing runs without a numeric time (no item). It stays until `Player::removeTimeObserver`.
class TimeObserver : public std::enable_shared_from_this<TimeObserver> {
public:
    TimeObserver(std::weak_ptr<Player> player, Time interval, std::function<void(Time)> block);
    ~TimeObserver();

    Time interval() const { return interval_; }

    /// Player side: the position, rate, time-control status or seek changed. Runs the block for a
    /// start or stop since the last call (except that a seek in flight is neither: its landing
    /// is a jump), then plans the next periodic run.
    void update();
    /// Player side: the time jumped; runs the block with the time now.
    void timeDidJump();
    void cancel();

private:
    void reschedule(Player& player);
    void runSoon(Time time);
    void fire();

    std::weak_ptr<Player> player_;
    Time interval_;
    std::function<void(Time)> block_;
    dispatch::WorkItemPtr pending_;
    bool advancing_ = false;
    bool cancelled_ = false;
};

using TimeObserverToken = std::shared_ptr<TimeObserver>;

}  // namespace zuvo::media
