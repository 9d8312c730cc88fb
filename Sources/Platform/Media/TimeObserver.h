#pragma once

#include "Core/Dispatch/WorkItem.h"
#include "Platform/Media/Time.h"

#include <functional>
#include <memory>

namespace zuvo::media {

class Player;

/// A periodic time observer of a player (the token `addPeriodicTimeObserver` returns). While
/// the player plays, its block runs on the main queue each time the playback position passes
/// a multiple of the interval, so at rate 2 it runs twice per second of wall time for an
/// interval of one second. It stays until `Player::removeTimeObserver`.
class TimeObserver : public std::enable_shared_from_this<TimeObserver> {
public:
    TimeObserver(std::weak_ptr<Player> player, Time interval, std::function<void(Time)> block);
    ~TimeObserver();

    Time interval() const { return interval_; }

    /// Plans the next run from the player's position, rate and time-control status.
    void reschedule();
    void cancel();

private:
    void fire();

    std::weak_ptr<Player> player_;
    Time interval_;
    std::function<void(Time)> block_;
    dispatch::WorkItemPtr pending_;
    bool cancelled_ = false;
};

using TimeObserverToken = std::shared_ptr<TimeObserver>;

}  // namespace zuvo::media
