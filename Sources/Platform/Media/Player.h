#pragma once

#include "Core/ZuvoFoundation/Combine/Value.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Core/ZuvoFoundation/Error.h"
#include "Platform/Media/PlaybackStatus.h"
#include "Platform/Media/PlayerBackend.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/Time.h"
#include "Platform/Media/TimeObserver.h"
#include "Platform/Media/VideoOutput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace zuvo::media {

/// Plays one item at a time. Commands return at once; the media work runs on the backend's
/// threads and its results come back to the main queue, where the observable properties
/// change. Created, used and released on the main queue.
///
/// Seeks: each seek's completion runs exactly once, on the main queue. A seek issued while
/// another is in flight supersedes it: the earlier completion receives false, the latest one
/// true once the player has landed on its target.
class Player : public std::enable_shared_from_this<Player>, protected PlayerBackendDelegate {
public:
    static std::shared_ptr<Player> create();
    static std::shared_ptr<Player> create(const Url& url);
    static std::shared_ptr<Player> create(std::shared_ptr<PlayerItem> item);
    ~Player() override;

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const std::shared_ptr<PlayerItem>& currentItem() const { return currentItem_; }
    /// Makes `item` the one played, from its start, playing when the rate is above 0. The
    /// previous item goes silent and stops at once, and a seek in flight completes with false.
    /// Null leaves the player without an item, releasing the current one.
    virtual void replaceCurrentItem(std::shared_ptr<PlayerItem> item);

    void play() { setRate(defaultRate_); }
    void pause() { setRate(0); }
    float rate() const { return rate_; }
    /// A rate above 0 plays at that speed; 0 pauses.
    void setRate(float rate);

    float volume() const { return volume_; }
    void setVolume(float volume);
    /// Switches the current item's audio in place to `language` (`name` among several); false
    /// where that cannot be done without reloading the item.
    bool selectAudio(const std::string& language, const std::string& name);

    /// The playback position; invalid without an item.
    Time currentTime() const;

    Value<PlayerStatus> status() const { return _status.wrappedValue(); }
    Value<ErrorPtr> error() const { return _error.wrappedValue(); }
    Value<TimeControlStatus> timeControlStatus() const { return _timeControlStatus.wrappedValue(); }
    std::optional<WaitingReason> reasonForWaitingToPlay() const { return reasonForWaiting_; }

    bool automaticallyWaitsToMinimizeStalling() const { return automaticallyWaits_; }
    void setAutomaticallyWaitsToMinimizeStalling(bool waits);
    ActionAtItemEnd actionAtItemEnd() const { return actionAtItemEnd_; }
    void setActionAtItemEnd(ActionAtItemEnd action) { actionAtItemEnd_ = action; }

    /// Moves to `to`, landing on a nearby key frame (which is quick), with no completion.
    virtual void seek(Time to);
    /// Moves to `to` like `seek(Time)`; `completionHandler` runs once on the main queue: true
    /// when the player landed, false when the seek was superseded, cancelled or impossible.
    virtual void seek(Time to, std::function<void(bool)> completionHandler);
    /// Moves to within the tolerances around `to`: zero tolerances land exactly on `to` (the
    /// decoder runs from the key frame before it), indefinite ones on a nearby key frame. The
    /// completion runs as for `seek(Time, completion)`. Not virtual: specialisations build on it.
    void seek(Time to, Time toleranceBefore, Time toleranceAfter, std::function<void(bool)> completionHandler);
    /// Ends the seek in flight, if any: its completion receives false.
    void cancelPendingSeeks();

    /// Runs `block` on the main queue every `interval` of playback (see `TimeObserver`).
    TimeObserverToken addPeriodicTimeObserver(Time interval, std::function<void(Time)> block);
    void removeTimeObserver(const TimeObserverToken& token);

    /// Where the decoded frames go (the player's layers attach to it).
    const std::shared_ptr<VideoOutput>& videoOutput() const { return videoOutput_; }

    /// True while a seek is in flight.
    bool isSeeking() const { return pendingSeek_.has_value(); }
    /// True once the current item has played to its end, until a seek or another item.
    bool hasPlayedToEnd() const { return playedToEnd_; }
    /// True while the position moves on its own: playing at a rate above 0, no seek in flight,
    /// and the item not played to its end.
    bool isAdvancing() const;

protected:
    Player();

    // PlayerBackendDelegate
    void backendDidChangeStatus(PlayerStatus status, ErrorPtr error) override;
    void backendDidChangeTimeControlStatus(TimeControlStatus status, std::optional<WaitingReason> reason) override;
    void backendDidFinishSeek(std::uint64_t seekId, bool finished) override;
    void backendItemDidPlayToEnd() override;
    void backendDidLoop() override;

    /// Hooks of the queue player and the looper.
    virtual void itemDidPlayToEnd();
    virtual void itemDidLoop() {}

    PlayerBackend& backend() { return *backend_; }
    void setCurrentItem(std::shared_ptr<PlayerItem> item);
    void rescheduleTimeObservers();
    void timeDidJump();

private:
    struct PendingSeek {
        std::uint64_t id;
        std::function<void(bool)> completion;
    };

    void completeSupersededSeek();

    std::shared_ptr<VideoOutput> videoOutput_ = std::make_shared<VideoOutput>();
    std::shared_ptr<PlayerBackend> backend_;
    std::shared_ptr<PlayerItem> currentItem_;
    float rate_ = 0;
    float defaultRate_ = 1;
    float volume_ = 1;
    bool automaticallyWaits_ = true;
    ActionAtItemEnd actionAtItemEnd_ = ActionAtItemEnd::pause;
    ValueSubject<PlayerStatus> _status{PlayerStatus::unknown};
    ValueSubject<ErrorPtr> _error{nullptr};
    ValueSubject<TimeControlStatus> _timeControlStatus{TimeControlStatus::paused};
    std::optional<WaitingReason> reasonForWaiting_;
    std::optional<PendingSeek> pendingSeek_;
    bool playedToEnd_ = false;
    std::uint64_t nextSeekId_ = 1;
    std::vector<TimeObserverToken> timeObservers_;
};

}  // namespace zuvo::media
