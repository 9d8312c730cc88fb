/*
 * Plays an item without media by computing its position from the main queue's clock. The position
 * is an anchor plus the time since then multiplied by the rate, and it moves only while running_
 * is set. Commands and test calls change the inputs, then updateTimeControlStatus derives the
 * status, starts or freezes the clock, reschedules the end and reports a changed status to the
 * delegate. Seeks wait in a queue and hold the clock until they are completed.
 */
#include "Platform/Media/Simulated/SimulatedPlayer.h"

#include "Core/Dispatch/MainQueue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zuvo::media {

namespace {

std::string seconds(Time t) {
    // Tested before isNumeric so that an indefinite time is told apart from an invalid one.
    if (t.isIndefinite()) return "inf";
    if (!t.isNumeric()) return "invalid";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", t.seconds());
    return buffer;
}

std::string number(double v) {
    char buffer[32];
    // %g drops trailing zeros, so a rate of 1 is recorded as "setRate(1)" and one half as "0.5".
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

SimulatedPlayer::SimulatedPlayer(int index, PlayerBackendDelegate& delegate, std::shared_ptr<VideoOutput> output,
                                 std::function<void(const std::string&)> record)
    : index_(index), delegate_(&delegate), output_(std::move(output)), recordGlobally_(std::move(record)) {}

void SimulatedPlayer::record(const std::string& call) {
    // The player's own list holds the bare call, while the shared one gets the player's index in
    // front, as in "player0.setRate(1)".
    calls_.push_back(call);
    if (recordGlobally_) recordGlobally_("player" + std::to_string(index_) + "." + call);
}

// Position ------------------------------------------------------------------------------------

double SimulatedPlayer::position() const {
    if (!running_) return anchorPosition_;
    // Anchored at 10 s when the clock read 5, at rate 2, a clock of 8 gives 10 + 3 * 2 = 16 s.
    double p = anchorPosition_ + (dispatch::mainQueue().now() - anchorClock_) * rate_;
    return clampToItem(p);
}

double SimulatedPlayer::clampToItem(double seconds) const {
    seconds = std::max(seconds, 0.0);
    // With an indefinite or still unknown duration there is no upper bound, only the one at zero.
    if (item_ && item_->duration().isNumeric()) seconds = std::min(seconds, item_->duration().seconds());
    return seconds;
}

void SimulatedPlayer::anchorPosition() {
    // position() reads the old anchor clock, so the position has to be stored before the clock is
    // renewed.
    anchorPosition_ = position();
    anchorClock_ = dispatch::mainQueue().now();
}

Time SimulatedPlayer::currentTime() const {
    if (!item_) return Time::invalid();
    // While seeks are pending the newest target is reported, although the clock still stands at
    // the old position.
    if (!pendingSeeks_.empty()) return pendingSeeks_.back().time;
    return Time::fromSeconds(position(), 1000000);
}

void SimulatedPlayer::setPosition(double seconds) {
    anchorPosition_ = clampToItem(seconds);
    anchorClock_ = dispatch::mainQueue().now();
    // The time left has changed, so the end scheduled for the old position no longer fits.
    scheduleEnd();
}

// Time-control status -------------------------------------------------------------------------

void SimulatedPlayer::updateTimeControlStatus() {
    TimeControlStatus status;
    std::optional<WaitingReason> reason;
    // A forced status outranks rate, item and buffer, and it drives the clock below like a derived
    // one.
    if (forced_) {
        status = forced_->first;
        reason = forced_->second;
    } else if (rate_ <= 0) {
        status = TimeControlStatus::paused;
    } else if (!item_) {
        status = TimeControlStatus::waitingToPlayAtSpecifiedRate;
        reason = WaitingReason::withNoItemToPlay;
    } else if (item_->status().value() != PlayerItemStatus::readyToPlay || stalled_ ||
               (waits_ && !item_->isPlaybackLikelyToKeepUp().value())) {
        status = TimeControlStatus::waitingToPlayAtSpecifiedRate;
        reason = waits_ ? WaitingReason::toMinimizeStalls : WaitingReason::whileEvaluatingBufferingRate;
    } else {
        status = TimeControlStatus::playing;
    }
    // A pending seek holds the clock but not the status, which can stay playing throughout the
    // seek.
    bool run = status == TimeControlStatus::playing && pendingSeeks_.empty();
    if (run != running_) {
        // Anchoring comes before the flip: when stopping it captures the position reached so far,
        // and when starting it renews the clock so that the paused time is not counted.
        anchorPosition();
        running_ = run;
    }
    scheduleEnd();
    if (status == reportedStatus_ && reason == reportedReason_) return;
    reportedStatus_ = status;
    reportedReason_ = reason;
    // Called last, so a delegate that calls back in finds the new state complete.
    if (delegate_) delegate_->backendDidChangeTimeControlStatus(status, reason);
}

void SimulatedPlayer::forceTimeControlStatus(TimeControlStatus status, std::optional<WaitingReason> reason) {
    forced_ = std::make_pair(status, reason);
    updateTimeControlStatus();
}

void SimulatedPlayer::clearForcedTimeControlStatus() {
    forced_.reset();
    updateTimeControlStatus();
}

void SimulatedPlayer::scheduleEnd() {
    if (endWork_) endWork_->cancel();
    endWork_.reset();
    if (!running_ || !item_ || !item_->duration().isNumeric() || rate_ <= 0) return;
    // The wait is in clock time, not item time: at 4 s of a 10 s item with rate 2, the end comes
    // in 3 s.
    double remaining = (item_->duration().seconds() - position()) / rate_;
    // A weak reference keeps the scheduled end from prolonging the player's life.
    std::weak_ptr<SimulatedPlayer> weak = weak_from_this();
    endWork_ = dispatch::mainQueue().asyncAfter(std::max(remaining, 0.0), [weak] {
        if (auto self = weak.lock()) self->reachEnd();
    });
}

bool SimulatedPlayer::selectAudio(const std::string& language, const std::string& name) {
    record("selectAudio(" + language + "," + name + ")");
    return switchesAudioInPlace;
}

// Ends the item at its present position instead of at its duration, and reports the end even when
// looping is on.
void SimulatedPlayer::endHere() {
    endWork_.reset();
    if (!item_ || !delegate_) return;
    anchorPosition();
    running_ = false;
    delegate_->backendItemDidPlayToEnd();
}

void SimulatedPlayer::reachEnd() {
    endWork_.reset();
    if (!item_ || !delegate_) return;
    if (looping_) {
        anchorPosition_ = 0;
        anchorClock_ = dispatch::mainQueue().now();
        // The next end is scheduled before the delegate hears of the loop, so a command given in
        // its answer works on the new round.
        scheduleEnd();
        delegate_->backendDidLoop();
        return;
    }
    anchorPosition_ = item_->duration().seconds();
    anchorClock_ = dispatch::mainQueue().now();
    running_ = false;
    delegate_->backendItemDidPlayToEnd();
}

// Item ----------------------------------------------------------------------------------------

void SimulatedPlayer::makeItemReady(Time duration, bool likelyToKeepUp) {
    if (!item_) return;
    auto platform = item_->platform();
    // Duration and buffer state go in before the status, so an observer of readyToPlay can already
    // read both.
    platform.setDuration(duration);
    platform.setPlaybackLikelyToKeepUp(likelyToKeepUp);
    platform.setStatus(PlayerItemStatus::readyToPlay);
    if (delegate_) delegate_->backendDidChangeStatus(PlayerStatus::readyToPlay, nullptr);
    updateTimeControlStatus();
}

void SimulatedPlayer::makeItemReady(double durationSeconds, bool likelyToKeepUp) {
    // An infinite or NaN duration makes a live item, for which scheduleEnd plans no end.
    makeItemReady(std::isfinite(durationSeconds) ? Time::fromSeconds(durationSeconds) : Time::indefinite(),
                  likelyToKeepUp);
}

void SimulatedPlayer::failItem(ErrorPtr error) {
    if (!item_) return;
    item_->platform().setStatus(PlayerItemStatus::failed, std::move(error));
    // A failed item is not ready, so with a rate above 0 the player goes from playing to waiting
    // unless a status is forced.
    updateTimeControlStatus();
}

void SimulatedPlayer::failRequest(const std::string& uri, int status) {
    if (item_) item_->platform().reportFailedRequest(uri, status);
}

void SimulatedPlayer::setLikelyToKeepUp(bool likely) {
    if (!item_) return;
    item_->platform().setPlaybackLikelyToKeepUp(likely);
    updateTimeControlStatus();
}

void SimulatedPlayer::setLoadedTimeRanges(std::vector<TimeRange> ranges) {
    if (item_) item_->platform().setLoadedTimeRanges(std::move(ranges));
}

void SimulatedPlayer::setBufferedUntil(double endSeconds) {
    setLoadedTimeRanges({TimeRange{Time::zero(), Time::fromSeconds(endSeconds)}});
}

void SimulatedPlayer::setStalled(bool stalled) {
    stalled_ = stalled;
    updateTimeControlStatus();
}

void SimulatedPlayer::setPlayerStatus(PlayerStatus status, ErrorPtr error) {
    if (delegate_) delegate_->backendDidChangeStatus(status, std::move(error));
}

void SimulatedPlayer::deliverFrame(const VideoFrame& frame) { output_->deliver(frame); }

// Seeks ---------------------------------------------------------------------------------------

void SimulatedPlayer::seek(std::uint64_t seekId, Time time, Time toleranceBefore, Time toleranceAfter) {
    record("seek(" + seconds(time) + "," + seconds(toleranceBefore) + "," + seconds(toleranceAfter) + ")");
    anchorPosition();
    pendingSeeks_.push_back({seekId, time, toleranceBefore, toleranceAfter});
    updateTimeControlStatus();
    if (seekMode_ == SeekMode::automatic) {
        std::weak_ptr<SimulatedPlayer> weak = weak_from_this();
        // Completing on a later turn lets seek return before its answer arrives. One completion is
        // queued for each seek.
        dispatch::mainQueue().async([weak] {
            if (auto self = weak.lock()) self->completeSeek(true);
        });
    }
}

bool SimulatedPlayer::completeSeek(bool finished) {
    if (pendingSeeks_.empty()) return false;
    // The oldest seek is answered first, so answers come in the order of the requests.
    Seek seek = pendingSeeks_.front();
    pendingSeeks_.pop_front();
    // An unfinished seek leaves the position where the clock was stopped.
    if (finished) {
        anchorPosition_ = clampToItem(seek.time.seconds());
        anchorClock_ = dispatch::mainQueue().now();
    }
    // The clock resumes here only if no other seek is pending, and before the delegate learns of
    // the result.
    updateTimeControlStatus();
    if (delegate_) delegate_->backendDidFinishSeek(seek.id, finished);
    return true;
}

// Commands ------------------------------------------------------------------------------------

void SimulatedPlayer::detach() {
    // Later reports test this pointer and are skipped once it is null.
    delegate_ = nullptr;
    if (endWork_) endWork_->cancel();
}

void SimulatedPlayer::setItem(const std::shared_ptr<PlayerItem>& item) {
    record("setItem(" + (item ? item->asset()->url().absoluteString() : std::string("none")) + ")");
    item_ = item;
    // Seeks of the old item are dropped without an answer to the delegate.
    pendingSeeks_.clear();
    stalled_ = false;
    // Cleared before the update, so an item that can play at once starts from the new anchor at 0.
    running_ = false;
    anchorPosition_ = 0;
    anchorClock_ = dispatch::mainQueue().now();
    updateTimeControlStatus();
}

void SimulatedPlayer::setRate(float rate) {
    record("setRate(" + number(rate) + ")");
    // The time played so far must be settled at the old rate. After 4 s at rate 1, changing to 2
    // without this would make the position jump from 4 to 8.
    anchorPosition();
    rate_ = rate;
    updateTimeControlStatus();
}

void SimulatedPlayer::setVolume(float volume) {
    record("setVolume(" + number(volume) + ")");
    volume_ = volume;
}

void SimulatedPlayer::setAutomaticallyWaitsToMinimizeStalling(bool waits) {
    record(std::string("setAutomaticallyWaitsToMinimizeStalling(") + (waits ? "true" : "false") + ")");
    waits_ = waits;
    updateTimeControlStatus();
}

void SimulatedPlayer::setLooping(bool looping) {
    record(std::string("setLooping(") + (looping ? "true" : "false") + ")");
    // Read only when the end is reached, so a change during playback needs no rescheduling.
    looping_ = looping;
}

}  // namespace zuvo::media
