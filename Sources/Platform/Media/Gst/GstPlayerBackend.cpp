#include "Platform/Media/Gst/GstPlayerBackend.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/Gst/GstAssetBackend.h"
#include "Platform/Media/MediaError.h"

#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zuvo::media::gst {

namespace {

constexpr double bufferPollInterval = 0.25;
/// Less than a poll interval of playback at the slowest rate (0.25).
constexpr double minimumPolledAdvanceSeconds = 0.03;
/// How much further than the time since the last poll a played position may move on.
constexpr double positionLeapSlackSeconds = 0.3;

// BufferFill works in plain seconds. Its start and its later checks both come through here from
// the steady clock, so they can be compared.
double secondsOf(std::chrono::steady_clock::time_point at) {
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

}  // namespace

GstPlayerBackend::GstPlayerBackend(PlayerBackendDelegate& delegate, std::shared_ptr<VideoOutput> output)
    : delegate_(&delegate), output_(std::move(output)) {}

GstPlayerBackend::~GstPlayerBackend() { tearDown(); }

// Clearing the delegate first means that nothing done during the teardown, or queued before it,
// can reach the player any more.
void GstPlayerBackend::detach() {
    delegate_ = nullptr;
    tearDown();
}

void GstPlayerBackend::tearDown() {
    if (pollTimer_) pollTimer_->cancel();
    pollTimer_.reset();
    if (seekTimeout_) seekTimeout_->cancel();
    seekTimeout_.reset();
    cancelSpacedSeek();
    // The pipeline stops on the control queue (after its seek in flight), which then releases it.
    if (playbin_) std::exchange(playbin_, nullptr)->retire(seekTimeoutSeconds);
    // Events and timer blocks already queued on the main queue carry the old serial; raising it
    // makes them fall through when they run.
    ++playbinSerial_;
}

void GstPlayerBackend::buildPlaybin() {
    std::uint64_t serial = playbinSerial_;
    std::weak_ptr<GstPlayerBackend> weak = weak_from_this();
    Playbin::EventHandler handler = [weak, serial](const Playbin::Event& event) {
        dispatch::mainQueue().async([weak, serial, event] {
            if (auto self = weak.lock()) self->onEvent(serial, event);
        });
    };
    const auto& asset = item_->asset();
    // The pipeline that loaded the asset's keys, when there is one, prerolled already.
    if (auto* assetBackend = dynamic_cast<GstAssetBackend*>(asset->backend())) {
        playbin_ = assetBackend->pipelineForPlayer(output_, std::move(handler));
    } else {
        playbin_ = Playbin::create(asset->url(), asset->contentType(), asset->resourceLoader(), output_,
                                   std::move(handler));
    }
    playbin_->setVolume(volume_);
    playbin_->setLooping(looping_);
    beginFill(playbin_->createdAt(), 0, pendingTarget().value_or(0));
    awaitBufferReport();
    playbin_->runOnControlQueue([](Playbin& p) { p.setPaused(); });
    pollTimer_ = dispatch::RepeatingTimer::schedule(bufferPollInterval, [weak] {
        if (auto self = weak.lock()) {
            self->updateBuffer();
            self->checkForStall();
            self->watchLivePlaylist();
            self->checkDownloadProgress();
            self->notePlayedPosition();
            bool playingOn = self->pollPlaybackAdvance();
            if (self->isFilling()) self->updateLikelyToKeepUp(playingOn);
        }
    });
}

// Commands ------------------------------------------------------------------------------------

void GstPlayerBackend::setItem(const std::shared_ptr<PlayerItem>& item) {
    tearDown();
    item_ = item;
    prerolled_ = buffering_ = awaitingBufferReport_ = likely_ = false;
    failed_ = ended_ = pipelinePlaying_ = wantsPlaying_ = rebuilding_ = false;
    duration_ = Time::invalid();
    rangeStart_ = lastPosition_ = 0;
    playedPosition_.reset();
    polledPosition_.reset();
    appliedRate_ = 1;
    seek_.reset();
    wantedSeek_.reset();
    stallingSince_.reset();
    livePlaylist_.reset();
    downloadStall_.reset();
    if (item_) buildPlaybin();
    updateTimeControlStatus();
}

void GstPlayerBackend::setRate(float rate) {
    rate_ = rate;
    applyRateAndState();
}

void GstPlayerBackend::setVolume(float volume) {
    volume_ = volume;
    if (playbin_) playbin_->setVolume(volume);
}

// The flag picks the reason reported while waiting; the start of playback itself depends on
// likely_.
void GstPlayerBackend::setAutomaticallyWaitsToMinimizeStalling(bool waits) {
    waits_ = waits;
    updateTimeControlStatus();
}

void GstPlayerBackend::setLooping(bool looping) {
    bool start = looping && !looping_;
    looping_ = looping;
    if (!playbin_) return;
    playbin_->setLooping(looping);
    // A file loops through segment seeks, so it needs one flushing segment seek to begin with.
    if (start && prerolled_ && playbin_->element() == Playbin::Element::playbin) {
        requestSeek(Seek{0, playbin_->positionSeconds().value_or(0), true});
    }
}

// The newest wish wins: a waiting seek is where playback will end up, even while an older one is
// still in flight.
std::optional<double> GstPlayerBackend::pendingTarget() const {
    if (wantedSeek_) return wantedSeek_->target;
    if (seek_) return seek_->target;
    return std::nullopt;
}

Time GstPlayerBackend::currentTime() const {
    if (!item_) return Time::invalid();
    // During a seek the clock already shows the target, so it does not jump back to the old
    // position until the seek lands.
    if (auto target = pendingTarget()) return Time::fromSeconds(*target, 1000000);
    if (ended_ && duration_.isNumeric()) return duration_;
    if (playbin_ && !failed_) {
        // The last good reading is kept, so the clock holds still rather than falling to 0 when
        // the pipeline cannot tell its position or has failed.
        if (auto position = playbin_->positionSeconds()) lastPosition_ = *position;
    }
    return Time::fromSeconds(lastPosition_, 1000000);
}

int GstPlayerBackend::seekFlags(bool accurate, bool flush) const {
    int flags = accurate ? GST_SEEK_FLAG_ACCURATE : (GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_NEAREST);
    if (flush) flags |= GST_SEEK_FLAG_FLUSH;
    // With the segment flag playbin reports the end of the segment instead of the end of the
    // stream, which is what lets it loop. Each seek sent while looping must carry it, or the loop
    // would stop there.
    if (looping_ && playbin_ && playbin_->element() == Playbin::Element::playbin) flags |= GST_SEEK_FLAG_SEGMENT;
    return flags;
}

void GstPlayerBackend::applyRateAndState() {
    // Before the preroll and after a failure nothing is sent, but the status is still worked out
    // below. A rate set early is applied when didPreroll() calls this again.
    bool ready = playbin_ && prerolled_ && !failed_;
    // A rate change waits for the seek in flight; a waiting seek carries it.
    if (ready && !seek_ && !wantedSeek_ && rate_ > 0 && std::fabs(rate_ - appliedRate_) > 1e-6) {
        if (playbin_->element() == Playbin::Element::playbin) {
            double rate = appliedRate_ = rate_;
            playbin_->runOnControlQueue([rate](Playbin& p) { p.changeRateInstantly(rate); });
        } else {
            // playbin3 refuses instant rate changes: a flushing seek at the position carries it.
            requestSeek(Seek{0, currentTime().seconds(), true});
        }
    }
    bool wants = ready && rate_ > 0 && likely_;
    // Only a change is sent. wantsPlaying_ is what was last asked of the pipeline, while
    // pipelinePlaying_ is what it last reported.
    if (wants != wantsPlaying_ && playbin_) {
        wantsPlaying_ = wants;
        playbin_->runOnControlQueue([wants](Playbin& p) { p.setPlaying(wants); });
    }
    updateTimeControlStatus();
}

// Seeks ---------------------------------------------------------------------------------------

void GstPlayerBackend::seek(std::uint64_t seekId, Time time, Time toleranceBefore, Time toleranceAfter) {
    // Any tolerance other than zero on both sides gives a key-unit seek; the size of the tolerance
    // is not used.
    bool accurate = toleranceBefore == Time::zero() && toleranceAfter == Time::zero();
    Seek request{seekId, std::max(time.seconds(), 0.0), accurate};
    // With a duration of 60 s, a seek to 75 s goes to 60 s. Before the preroll the duration is
    // unknown, so sendNextSeek() limits the target again.
    if (duration_.isNumeric()) request.target = std::min(request.target, duration_.seconds());
    if (!playbin_ || failed_) {
        std::weak_ptr<GstPlayerBackend> weak = weak_from_this();
        // The answer is queued even though it is known at once, so the caller does not get its
        // callback from inside its own seek() call.
        dispatch::mainQueue().async([weak, seekId] {
            if (auto self = weak.lock(); self && self->delegate_) self->delegate_->backendDidFinishSeek(seekId, false);
        });
        return;
    }
    requestSeek(request);
}

void GstPlayerBackend::requestSeek(Seek seek) {
    // The backend's own seeks never displace a caller's, which carries the rate and flags anyway.
    if (seek.id == 0 && wantedSeek_) return;
    // There is one waiting place. A seek pushed out of it will never be sent, so it is answered as
    // unfinished here; answerSeek() skips empty places and the backend's own seeks.
    answerSeek(wantedSeek_, false);
    wantedSeek_ = seek;
    ended_ = false;
    sendNextSeek();
}

void GstPlayerBackend::sendNextSeek() {
    // It is fine to call this at any time: it does nothing until the pipeline can take a seek.
    // Each path that lifts one of these conditions calls it again, so a waiting seek is not
    // forgotten.
    if (!playbin_ || !prerolled_ || failed_ || seek_ || !wantedSeek_) return;
    if (holdSeekForDownloads()) return;
    auto seek = *std::exchange(wantedSeek_, std::nullopt);
    if (duration_.isNumeric()) seek.target = std::min(seek.target, duration_.seconds());
    sendSeek(seek);
}

bool GstPlayerBackend::holdSeekForDownloads() {
    if (playbin_->element() != Playbin::Element::playbin3 || !settledAt_) return false;
    double now = dispatch::mainQueue().now();
    if (!heldSince_) heldSince_ = now;
    // Two waits apply: a fixed one since the pipeline last settled, and one for running downloads,
    // counted from when this hold began. A hold begun at 10.0 s ignores downloads from 11.0 s on,
    // so steady downloading cannot keep a seek back for good.
    bool settling = now < *settledAt_ + hlsSeekSpacingSeconds;
    bool downloading = playbin_->httpRequestsInFlight() > 0 && now < *heldSince_ + hlsSeekDownloadWaitSeconds;
    if (!settling && !downloading) {
        heldSince_.reset();
        return false;
    }
    // One retry is enough: it sends whatever wantedSeek_ holds by then, so a newer target needs no
    // timer of its own.
    if (spacedSeek_) return true;
    std::weak_ptr<GstPlayerBackend> weak = weak_from_this();
    std::uint64_t serial = playbinSerial_;
    // The end of the settling time is known, so one timer covers it; the end of the downloads is
    // not, so they are looked at again every 20 ms.
    double wait = settling ? *settledAt_ + hlsSeekSpacingSeconds - now : 0.02;
    spacedSeek_ = dispatch::mainQueue().asyncAfter(wait, [weak, serial] {
        auto self = weak.lock();
        if (!self || serial != self->playbinSerial_) return;
        // Cleared before the retry, because holdSeekForDownloads() takes a set spacedSeek_ for a
        // pending timer and would otherwise schedule no further one.
        self->spacedSeek_.reset();
        self->sendNextSeek();
    });
    return true;
}

void GstPlayerBackend::cancelSpacedSeek() {
    if (spacedSeek_) std::exchange(spacedSeek_, nullptr)->cancel();
    settledAt_.reset();
    heldSince_.reset();
}

void GstPlayerBackend::sendSeek(Seek seek) {
    seek.generation = playbin_->reserveGeneration();
    seek_ = seek;
    ended_ = false;
    playedPosition_.reset();
    polledPosition_.reset();
    // The flush empties the buffer: it fills again from the target.
    beginFill(std::chrono::steady_clock::now(), 0, seek.target);
    awaitBufferReport();
    int flags = seekFlags(seek.accurate, true);
    if (rate_ > 0) appliedRate_ = rate_;  // a waiting rate change travels with the seek
    double rate = appliedRate_;
    std::weak_ptr<GstPlayerBackend> weak = weak_from_this();
    std::uint64_t serial = playbinSerial_;
    if (seekTimeout_) seekTimeout_->cancel();
    seekTimeout_ = dispatch::mainQueue().asyncAfter(seekTimeoutSeconds, [weak, serial, generation = seek.generation] {
        auto self = weak.lock();
        if (self && serial == self->playbinSerial_) self->seekDidNotLand(generation);
    });
    playbin_->runOnControlQueue([weak, serial, seek, flags, rate](Playbin& p) {
        if (p.seek(seek.generation, rate, seek.target, flags)) return;
        dispatch::mainQueue().async([weak, serial, generation = seek.generation] {
            auto self = weak.lock();
            if (self && serial == self->playbinSerial_) self->seekWasRefused(generation);
        });
    });
}

void GstPlayerBackend::seekWasRefused(std::uint64_t generation) {
    // A live stream outside its window, or a pipeline that cannot seek: nothing else follows.
    if (!seek_ || seek_->generation != generation) return;
    auto refused = std::exchange(seek_, std::nullopt);
    awaitingBufferReport_ = false;  // nothing was flushed
    if (seekTimeout_) seekTimeout_->cancel();
    answerSeek(refused, false);
    sendNextSeek();
    applyRateAndState();
}

void GstPlayerBackend::answerSeek(const std::optional<Seek>& seek, bool finished) {
    if (seek && seek->id != 0 && delegate_) delegate_->backendDidFinishSeek(seek->id, finished);
}

void GstPlayerBackend::seekDidNotLand(std::uint64_t generation) {
    if (!seek_ || seek_->generation != generation || failed_) return;
    // The new pipeline starts at the newest wanted target, or at the stuck seek's own.
    if (wantedSeek_) answerSeek(std::exchange(seek_, std::nullopt), false);
    Seek target = wantedSeek_ ? *wantedSeek_ : *seek_;
    rebuildAt(target);
}

void GstPlayerBackend::rebuildAt(Seek seek) {
    ++rebuildCount_;
    if (pollTimer_) pollTimer_->cancel();
    pollTimer_.reset();
    seekTimeout_.reset();
    auto stuck = std::exchange(playbin_, nullptr);
    if (auto waited = stuck->longestUnansweredRequestSeconds(); waited && !stallingSince_) {
        // The start of the wait is put in the past: if the request has waited 4 s, stallingSince_
        // becomes now minus 4 s. An earlier start is kept, so several rebuilds add up to one wait.
        stallingSince_ = std::chrono::steady_clock::now() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                 std::chrono::duration<double>(*waited));
    }
    stuck->abandon();
    ++playbinSerial_;
    cancelSpacedSeek();
    seek_.reset();
    // Put back as a waiting seek, it sets the new pipeline's fill position and is sent after the
    // preroll, with a new generation.
    wantedSeek_ = seek;
    prerolled_ = buffering_ = likely_ = pipelinePlaying_ = wantsPlaying_ = false;
    rebuilding_ = true;
    buildPlaybin();
    updateTimeControlStatus();
}

// Pipeline events -----------------------------------------------------------------------------

void GstPlayerBackend::onEvent(std::uint64_t playbinSerial, const Playbin::Event& event) {
    if (playbinSerial != playbinSerial_ || !delegate_ || !item_) return;
    using Type = Playbin::Event::Type;
    switch (event.type) {
        case Type::asyncDone:
            if (!prerolled_) {
                didPreroll();
            } else {
                didFinishAsync(event.generation);
            }
            break;
        case Type::error:
            didFail(event.error);
            break;
        case Type::endOfStream:
            didEnd();
            break;
        case Type::bufferingStarted:
            // The fill is timed from its first data (the pipeline's making and the playlists do
            // not count); one after a seek goes on from the seek. Before the preroll it starts
            // empty: the event may have waited for a player to take the pipeline over.
            if (!buffering_ && !seek_) beginFill(event.postedAt, prerolled_ ? bufferedAhead() : 0, currentTime().seconds());
            buffering_ = true;
            awaitingBufferReport_ = false;
            updateLikelyToKeepUp();
            applyRateAndState();
            break;
        case Type::bufferingFinished:
            buffering_ = awaitingBufferReport_ = false;
            updateLikelyToKeepUp();
            applyRateAndState();
            break;
        case Type::statePlaying:
        case Type::statePaused:
            pipelinePlaying_ = event.type == Type::statePlaying;
            updateTimeControlStatus();
            break;
        case Type::looped:
            rangeStart_ = 0;
            delegate_->backendDidLoop();
            break;
        case Type::audioInterrupted:
        case Type::audioResumed:
            reportInterruption(event.type == Type::audioInterrupted);
            break;
        case Type::requestFailed:
            item_->platform().reportFailedRequest(event.uri, event.httpStatus);
            break;
    }
}

void GstPlayerBackend::reportInterruption(bool began) {
    // A repeated event of the same kind is dropped, so the session hears began and ended in turn.
    if (began == interrupted_) return;
    interrupted_ = began;
    auto session = AudioSession::shared();
    if (began) {
        session->reportInterruptionBegan();
    } else {
        // The server gives the stream back when the other sound ends: playing on is expected.
        session->reportInterruptionEnded(true);
    }
}

void GstPlayerBackend::didPreroll() {
    prerolled_ = true;
    settledAt_ = dispatch::mainQueue().now();
    settleBufferReportWait();
    // A demuxer that has not reported yet may never do so (its buffer full at once): its fill is
    // timed from here, not from the pipeline's making and the playlists' downloads.
    if (awaitingBufferReport_) {
        double position = currentTime().seconds();
        beginFill(std::chrono::steady_clock::now(), bufferedAhead(), std::isfinite(position) ? position : 0);
    }
    watchLiveStream();
    if (std::exchange(rebuilding_, false)) {
        // The item stays as it was; only the new pipeline's rate starts over.
        appliedRate_ = 1;
        updateLikelyToKeepUp();
    } else {
        duration_ = playbin_->duration();
        auto platform = item_->platform();
        platform.setDuration(duration_);
        likely_ = !isFilling() || fillKeepsUp();
        platform.setPlaybackLikelyToKeepUp(likely_);
        updateBuffer();
        platform.setStatus(PlayerItemStatus::readyToPlay);
        if (!delegate_) return;
        delegate_->backendDidChangeStatus(PlayerStatus::readyToPlay, nullptr);
        if (!playbin_) return;
    }
    if (looping_ && playbin_->element() == Playbin::Element::playbin && !wantedSeek_) wantedSeek_ = Seek{0, 0, true};
    sendNextSeek();
    applyRateAndState();
}

void GstPlayerBackend::didFinishAsync(std::uint64_t generation) {
    if (!seek_ || generation < seek_->generation) return;
    auto seek = std::exchange(seek_, std::nullopt);
    if (seekTimeout_) seekTimeout_->cancel();
    seekTimeout_.reset();
    settledAt_ = dispatch::mainQueue().now();
    if (wantedSeek_) {
        // Superseded while in flight: the newest target goes next.
        answerSeek(seek, false);
        sendNextSeek();
        return;
    }
    lastPosition_ = seek->target;
    rangeStart_ = seek->target;
    answerSeek(seek, true);
    updateBuffer();
    // The flush emptied the buffer: play on once it fills fast enough.
    settleBufferReportWait();
    updateLikelyToKeepUp();
    applyRateAndState();
}

void GstPlayerBackend::didFail(ErrorPtr error) {
    // The first failure stands; later errors from the same pipeline change neither the item's
    // status nor its error.
    if (failed_) return;
    failed_ = true;
    // Both places are emptied and answered, since a failed pipeline sends no more seeks and their
    // callers would wait forever.
    answerSeek(std::exchange(seek_, std::nullopt), false);
    answerSeek(std::exchange(wantedSeek_, std::nullopt), false);
    if (seekTimeout_) seekTimeout_->cancel();
    if (pollTimer_) pollTimer_->cancel();
    if (item_) item_->platform().setStatus(PlayerItemStatus::failed, std::move(error));
    wantsPlaying_ = false;
    if (playbin_) playbin_->runOnControlQueue([](Playbin& p) { p.shutdown(); });
    updateTimeControlStatus();
}

void GstPlayerBackend::didEnd() {
    // A looping player has no end to report, and a second end event for the same item adds
    // nothing.
    if (ended_ || looping_) return;
    if (auto error = endedEarly()) {
        // The position stays where the data ran out (the pipeline's own reads its segment's end).
        lastPosition_ = playedSeconds().value_or(lastPosition_);
        didFail(std::move(error));
        return;
    }
    ended_ = true;
    if (duration_.isNumeric()) lastPosition_ = duration_.seconds();
    updateBuffer();
    if (delegate_) delegate_->backendItemDidPlayToEnd();
}

void GstPlayerBackend::notePlayedPosition() {
    double now = dispatch::mainQueue().now();
    // Time spent paused or buffering moves no position: it never widens the leap allowed below.
    if (playedAt_ && !pipelinePlaying_) playedAt_ = now;
    if (!playbin_ || !pipelinePlaying_ || ended_ || pendingTarget()) return;
    auto position = playbin_->positionSeconds();
    if (!position) return;
    // Right before the end of stream the position can read its segment's end, whatever the data:
    // a leap further than playback could have gone since the last poll is that, not playback.
    if (playedPosition_ && playedAt_) {
        double reachable = (now - *playedAt_) * std::max(1.0, appliedRate_) * 1.5 + positionLeapSlackSeconds;
        if (*position > *playedPosition_ + reachable) return;
    }
    playedPosition_ = position;
    playedAt_ = now;
}

std::optional<double> GstPlayerBackend::playedSeconds() const {
    // The position the pipeline reports at its end is the segment's end, whatever the data: what
    // was played is the last video frame, or (audio running longer) the position polled last.
    auto position = playbin_ ? playbin_->lastFrameSeconds() : std::nullopt;
    // An empty optional compares less than any value, so the polled position is used both when
    // there is no frame and when it is further on.
    if (playedPosition_ && !(position >= playedPosition_)) position = playedPosition_;
    return position;
}

ErrorPtr GstPlayerBackend::endedEarly() const {
    // A file's container states its length; a stream that stops well before it lost its data
    // (an answer shorter than the file, a file cut off on disk). HLS has its own fragment errors.
    if (!playbin_ || playbin_->element() != Playbin::Element::playbin || !duration_.isNumeric()) return nullptr;
    auto position = playedSeconds();
    if (!position) return nullptr;
    double length = duration_.seconds();
    // With a stated length of 60.0 s, an end at 58.5 s fails the item, while one at 59.0 s still
    // counts as played to the end.
    if (!(*position < length - earlyEndToleranceSeconds)) return nullptr;
    char text[160];
    std::snprintf(text, sizeof text, "The media stopped at %.1f s of its %.1f s: its data ends early (", *position, length);
    auto code = playbin_->isStreamedOverHttp() ? MediaError::Code::network : MediaError::Code::decode;
    return MediaError::make(code, text + playbin_->uri() + ")");
}

void GstPlayerBackend::checkForStall() {
    if (!playbin_ || failed_) return;
    auto waited = playbin_->longestUnansweredRequestSeconds();
    if (!waited) {
        stallingSince_.reset();
        return;
    }
    double longest = *waited;
    if (stallingSince_) {
        // The longer of the two waits counts. If a request had waited 4 s when its pipeline was
        // rebuilt, the new one gets about 4 s more before the 8 s limit, not a full 8 s.
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - *stallingSince_).count());
    }
    if (longest < stallTimeoutSeconds) return;
    auto uri = playbin_->oldestUnansweredRequestUri().value_or(playbin_->uri());
    char text[96];
    std::snprintf(text, sizeof text, "No answer from the server within %.0f s (", stallTimeoutSeconds);
    didFail(MediaError::make(MediaError::Code::timedOut, text + uri + ")"));
}

void GstPlayerBackend::watchLiveStream() {
    // Each pipeline counts its stream times from its own first playlist: a rebuilt one starts over.
    livePlaylist_.reset();
    if (!playbin_->duration().isIndefinite() || playbin_->element() != Playbin::Element::playbin3) return;
    std::weak_ptr<GstPlayerBackend> weak = weak_from_this();
    livePlaylist_ = std::make_unique<LivePlaylistWatch>([weak](double unchanged, double target) {
        if (auto self = weak.lock()) self->livePlaylistStopped(unchanged, target);
    });
}

void GstPlayerBackend::watchLivePlaylist() {
    if (!livePlaylist_ || !playbin_ || failed_ || ended_) return;
    if (auto end = playbin_->liveWindowEndSeconds()) livePlaylist_->observeWindowEnd(*end);
    livePlaylist_->observeBufferDry(isWaitingForData());
}

void GstPlayerBackend::livePlaylistStopped(double unchangedSeconds, double targetDurationSeconds) {
    if (failed_ || !playbin_) return;
    char text[160];
    std::snprintf(text, sizeof text,
                  "The live playlist has not changed for %.1f s (target duration %.1f s) while playback "
                  "waited for data (",
                  unchangedSeconds, targetDurationSeconds);
    didFail(MediaError::make(MediaError::Code::timedOut, text + playbin_->uri() + ")"));
}

bool GstPlayerBackend::isWaitingForData() const {
    // A seek in flight has its own time-out.
    return rate_ > 0 && prerolled_ && !likely_ && !ended_ && !pendingTarget();
}

void GstPlayerBackend::checkDownloadProgress() {
    if (!playbin_ || failed_) return;
    // Waiting for data while a body is being read: a live stream waiting for its playlist to
    // grow downloads nothing meanwhile.
    if (!isWaitingForData() || playbin_->httpBodiesInProgress() == 0) {
        downloadStall_.reset();
        return;
    }
    double now = secondsOf(std::chrono::steady_clock::now());
    double timeout = item_->downloadStallTimeout().value_or(stallTimeoutSeconds);
    if (!downloadStall_.stalled(now, bufferedEnd(), timeout)) return;
    char text[112];
    std::snprintf(text, sizeof text, "The download made no useful progress within %.1f s while playback waited (",
                  timeout);
    didFail(MediaError::make(MediaError::Code::network, text + playbin_->uri() + ")"));
}

// Derived state -------------------------------------------------------------------------------

void GstPlayerBackend::updateTimeControlStatus() {
    TimeControlStatus status = TimeControlStatus::paused;
    std::optional<WaitingReason> reason;
    if (rate_ > 0) {
        if (!item_) {
            status = TimeControlStatus::waitingToPlayAtSpecifiedRate;
            reason = WaitingReason::withNoItemToPlay;
        } else if (failed_ || ended_) {
            status = TimeControlStatus::paused;
        } else if (!likely_ || !pipelinePlaying_) {
            // The pipeline's own report is needed too: between asking it to play and its PLAYING
            // event the status stays waiting.
            status = TimeControlStatus::waitingToPlayAtSpecifiedRate;
            reason = waits_ ? WaitingReason::toMinimizeStalls : WaitingReason::whileEvaluatingBufferingRate;
        } else {
            status = TimeControlStatus::playing;
        }
    }
    if (status == reportedStatus_ && reason == reportedReason_) return;
    // Stored before the delegate is told, so a call back into this method from there compares with
    // the new status.
    reportedStatus_ = status;
    reportedReason_ = reason;
    if (delegate_) delegate_->backendDidChangeTimeControlStatus(status, reason);
}

void GstPlayerBackend::beginFill(std::chrono::steady_clock::time_point at, double buffered, double position) {
    fill_.begin(secondsOf(at), buffered, std::isfinite(position) ? position : 0);
}

bool GstPlayerBackend::selectAudio(const std::string& language, const std::string& name) {
    return playbin_ && playbin_->selectAudio(language, name);
}

double GstPlayerBackend::bufferedAhead() const {
    return playbin_ ? playbin_->hlsBufferedSeconds().value_or(0) : 0;
}

bool GstPlayerBackend::fillKeepsUp() const {
    if (!playbin_) return false;
    if (isDownloadedWhole()) return true;
    if (!playbin_->hlsBufferedSeconds()) return false;
    double position = pendingTarget().value_or(currentTime().seconds());
    if (!std::isfinite(position)) position = 0;
    double remaining = duration_.isNumeric() ? duration_.seconds() - position : INFINITY;
    return fill_.keepsUp(secondsOf(std::chrono::steady_clock::now()), bufferedAhead(), position, remaining);
}

void GstPlayerBackend::awaitBufferReport() {
    awaitingBufferReport_ = playbin_ && playbin_->element() == Playbin::Element::playbin3;
}

void GstPlayerBackend::settleBufferReportWait() {
    // Prerolled data sits in the demuxer's queues; a level of nothing then is one it does not
    // keep (an audio-only stream), and it reports no buffering either: nothing to wait for.
    if (awaitingBufferReport_ && !(bufferedAhead() > 0)) awaitingBufferReport_ = false;
}

// playbin_ must be set; fillKeepsUp() checks that before it calls this.
bool GstPlayerBackend::isDownloadedWhole() const {
    // The download buffer's last report can stay below 100 % once the download has ended, and in
    // PAUSED no report follows: a file that is all here would wait for one forever.
    return playbin_->element() == Playbin::Element::playbin && playbin_->isStreamedOverHttp() &&
           playbin_->isDownloadedWhole();
}

bool GstPlayerBackend::pollPlaybackAdvance() {
    std::optional<double> position;
    if (playbin_ && pipelinePlaying_ && !pendingTarget()) position = playbin_->positionSeconds();
    bool advanced = position && polledPosition_ && *position > *polledPosition_ + minimumPolledAdvanceSeconds;
    polledPosition_ = position;
    return advanced;
}

void GstPlayerBackend::updateLikelyToKeepUp(bool playingOn) {
    // hlsdemux2's level dips for a moment as playback starts and its queued data moves on to
    // the decoders; a stream whose position goes on moving is not starved.
    bool likely = prerolled_ && (!isFilling() || fillKeepsUp() || (likely_ && playingOn));
    if (likely == likely_) return;
    likely_ = likely;
    item_->platform().setPlaybackLikelyToKeepUp(likely);
    applyRateAndState();
}

double GstPlayerBackend::bufferedEnd() const {
    double end = 0;
    double total = duration_.isNumeric() ? duration_.seconds() : NAN;
    if (ended_ && std::isfinite(total)) {
        end = total;
    } else if (auto level = playbin_->hlsBufferedSeconds()) {
        double position = pendingTarget().value_or(currentTime().seconds());
        end = (std::isfinite(position) ? position : 0) + *level;
    } else if (!playbin_->isStreamedOverHttp()) {
        end = std::isfinite(total) ? total : 0;
    } else if (auto fraction = playbin_->downloadedFraction(); fraction && std::isfinite(total)) {
        end = *fraction * total;
    }
    return std::isfinite(total) ? std::min(end, total) : end;
}

void GstPlayerBackend::updateBuffer() {
    if (!item_ || !playbin_ || !prerolled_ || failed_) return;
    double end = bufferedEnd();
    double start = std::min(rangeStart_, end);
    std::vector<TimeRange> ranges;
    if (end > start) ranges.push_back({Time::fromSeconds(start), Time::fromSeconds(end - start)});
    item_->platform().setLoadedTimeRanges(std::move(ranges));
}

}  // namespace zuvo::media::gst
