/*
 * Keeps the player's state on the main queue and passes commands to a backend, whose reports come
 * back through the backendDid... methods. At most one seek is pending, identified by a growing id,
 * so late reports of replaced seeks can be told apart. Changes that affect whether or how fast the
 * position moves also update the time observers, which otherwise would keep working from the old
 * state.
 */
#include "Platform/Media/Player.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/Media/MainThreadCheck.h"
#include "Platform/Media/MediaBackend.h"

#include <algorithm>
#include <cmath>

namespace zuvo::media {

// videoOutput_ is declared before backend_ and so is initialised first; swapping the two members
// would hand the backend an output not yet constructed.
Player::Player() : backend_(MediaBackend::current()->makePlayerBackend(*this, videoOutput_)) {}

Player::~Player() {
    // Detaching comes first because the backend holds a plain reference to this object as its
    // delegate.
    backend_->detach();
    for (auto& observer : timeObservers_) observer->cancel();
    if (currentItem_) currentItem_->platform().setPlayer({});
    if (pendingSeek_ && pendingSeek_->completion) {
        // The closure owns the handler and captures nothing of the player, so it can run after the
        // player is gone.
        dispatch::mainQueue().async([completion = std::move(pendingSeek_->completion)] { completion(false); });
    }
}

std::shared_ptr<Player> Player::create() { return std::shared_ptr<Player>(new Player()); }

std::shared_ptr<Player> Player::create(const Url& url) { return create(PlayerItem::create(url)); }

std::shared_ptr<Player> Player::create(std::shared_ptr<PlayerItem> item) {
    auto player = create();
    // The item is set only once a shared_ptr owns the player: weak_from_this(), which
    // setCurrentItem() gives to the item, would be empty inside the constructor.
    player->replaceCurrentItem(std::move(item));
    return player;
}

void Player::replaceCurrentItem(std::shared_ptr<PlayerItem> item) { setCurrentItem(std::move(item)); }

void Player::setCurrentItem(std::shared_ptr<PlayerItem> item) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    // Setting the same item again is a no-op: it neither restarts the item nor ends a seek in
    // flight.
    if (item == currentItem_) return;
    completeSupersededSeek();
    if (currentItem_) currentItem_->platform().setPlayer({});
    currentItem_ = std::move(item);
    playedToEnd_ = false;
    if (currentItem_) currentItem_->platform().setPlayer(weak_from_this());
    backend_->setItem(currentItem_);
    rescheduleTimeObservers();
}

void Player::setRate(float rate) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    // NaN must be stopped here, since std::max(NaN, 0) returns NaN. Negative rates become 0, so -1
    // pauses.
    if (std::isnan(rate)) return;
    rate = std::max(rate, 0.0f);
    rate_ = rate;
    backend_->setRate(rate);
    rescheduleTimeObservers();
}

bool Player::selectAudio(const std::string& language, const std::string& name) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    return currentItem_ && backend_->selectAudio(language, name);
}

void Player::setVolume(float volume) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setVolume(volume_);
}

Time Player::currentTime() const {
    if (!currentItem_) return Time::invalid();
    return backend_->currentTime();
}

void Player::setAutomaticallyWaitsToMinimizeStalling(bool waits) {
    automaticallyWaits_ = waits;
    backend_->setAutomaticallyWaitsToMinimizeStalling(waits);
}

void Player::seek(Time to) { seek(to, Time::indefinite(), Time::indefinite(), {}); }

void Player::seek(Time to, std::function<void(bool)> completionHandler) {
    seek(to, Time::indefinite(), Time::indefinite(), std::move(completionHandler));
}

void Player::seek(Time to, Time toleranceBefore, Time toleranceAfter, std::function<void(bool)> completionHandler) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    // Runs before the new target is checked, so even an impossible seek ends the one in flight.
    completeSupersededSeek();
    bool possible = currentItem_ && to.isNumeric() && _status.value() != PlayerStatus::failed &&
                    currentItem_->status().value() != PlayerItemStatus::failed;
    if (!possible) {
        // Queued instead of called directly, so the handler does not run inside the caller's
        // seek().
        if (completionHandler) dispatch::mainQueue().async([h = std::move(completionHandler)] { h(false); });
        return;
    }
    std::uint64_t id = nextSeekId_++;
    // Recorded before the backend is asked, because backendDidFinishSeek() drops a result whose id
    // is not pending.
    pendingSeek_ = PendingSeek{id, std::move(completionHandler)};
    playedToEnd_ = false;
    backend_->seek(id, to, toleranceBefore, toleranceAfter);
    rescheduleTimeObservers();
}

void Player::completeSupersededSeek() {
    if (!pendingSeek_) return;
    auto completion = std::move(pendingSeek_->completion);
    pendingSeek_.reset();
    if (completion) dispatch::mainQueue().async([completion = std::move(completion)] { completion(false); });
}

// Only the pending record is dropped and the backend is not told; its later report for that id is
// ignored.
void Player::cancelPendingSeeks() { completeSupersededSeek(); }

TimeObserverToken Player::addPeriodicTimeObserver(Time interval, std::function<void(Time)> block) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    auto observer = std::make_shared<TimeObserver>(weak_from_this(), interval, std::move(block));
    timeObservers_.push_back(observer);
    observer->update();
    return observer;
}

void Player::removeTimeObserver(const TimeObserverToken& token) {
    if (!token) return;
    token->cancel();
    std::erase(timeObservers_, token);
}

bool Player::isAdvancing() const {
    return currentItem_ && !playedToEnd_ && !pendingSeek_ && rate_ > 0 &&
           _timeControlStatus.value() == TimeControlStatus::playing;
}

void Player::rescheduleTimeObservers() {
    // A copy: a block run from here may add or remove observers.
    auto observers = timeObservers_;
    for (auto& observer : observers) observer->update();
}

void Player::timeDidJump() {
    auto observers = timeObservers_;
    for (auto& observer : observers) observer->timeDidJump();
}

void Player::backendDidChangeStatus(PlayerStatus status, ErrorPtr error) {
    // The error goes out before the status, so a subscriber reacting to `failed` can already read
    // the cause.
    if (error) _error.send(error);
    _status.send(status);
}

void Player::backendDidChangeTimeControlStatus(TimeControlStatus status, std::optional<WaitingReason> reason) {
    reasonForWaiting_ = status == TimeControlStatus::waitingToPlayAtSpecifiedRate ? reason : std::nullopt;
    _timeControlStatus.send(status);
    rescheduleTimeObservers();
}

void Player::backendDidFinishSeek(std::uint64_t seekId, bool finished) {
    // If seek 2 replaced seek 1, a report for 1 finds id 2 pending and stops here; the handler of
    // 1 was already queued with false.
    if (!pendingSeek_ || pendingSeek_->id != seekId) return;
    auto completion = std::move(pendingSeek_->completion);
    pendingSeek_.reset();
    if (finished) {
        timeDidJump();
    } else {
        rescheduleTimeObservers();
    }
    // Called last, with the pending seek cleared, so the handler sees isSeeking() as false and may
    // start another seek.
    if (completion) completion(finished);
}

void Player::backendItemDidPlayToEnd() {
    // Set before the observers and the hook run, so isAdvancing() is already false for them even
    // while the rate is above 0.
    playedToEnd_ = true;
    rescheduleTimeObservers();
    itemDidPlayToEnd();
}

void Player::backendDidLoop() {
    timeDidJump();
    itemDidLoop();
}

void Player::itemDidPlayToEnd() {
    // `advance` pauses here just as `pause` does; moving to another item is left to overrides.
    // With `none` the rate stays as it was.
    if (actionAtItemEnd_ != ActionAtItemEnd::none) setRate(0);
}

}  // namespace zuvo::media
