#include "Platform/Media/Gst/GstPlayerBackend.h"

#include "Core/Dispatch/MainQueue.h"

#include <gst/gst.h>

#include <algorithm>
#include <cmath>

namespace zuvo::media::gst {

namespace {

constexpr double bufferPollInterval = 0.25;

}  // namespace

GstPlayerBackend::GstPlayerBackend(PlayerBackendDelegate& delegate, std::shared_ptr<VideoOutput> output)
    : delegate_(&delegate), output_(std::move(output)) {}

GstPlayerBackend::~GstPlayerBackend() { tearDown(); }

void GstPlayerBackend::detach() {
    delegate_ = nullptr;
    tearDown();
}

void GstPlayerBackend::tearDown() {
    if (pollTimer_) pollTimer_->cancel();
    pollTimer_.reset();
    if (playbin_) {
        // The pipeline stops on the control queue, which then releases it.
        auto playbin = std::move(playbin_);
        playbin->runOnControlQueue([](Playbin& p) { p.shutdown(); });
    }
    ++playbinSerial_;
}

// Commands ------------------------------------------------------------------------------------

void GstPlayerBackend::setItem(const std::shared_ptr<PlayerItem>& item) {
    tearDown();
    item_ = item;
    prerolled_ = buffering_ = failed_ = ended_ = pipelinePlaying_ = wantsPlaying_ = false;
    duration_ = Time::invalid();
    rangeStart_ = lastPosition_ = 0;
    appliedRate_ = 1;
    seek_.reset();
    seekBeforePreroll_.reset();
    if (item_) {
        std::uint64_t serial = playbinSerial_;
        std::weak_ptr<GstPlayerBackend> weak = weak_from_this();
        const auto& asset = item_->asset();
        playbin_ = Playbin::create(asset->url(), asset->contentType(), asset->resourceLoader(), output_,
                                   [weak, serial](const Playbin::Event& event) {
                                       dispatch::mainQueue().async([weak, serial, event] {
                                           if (auto self = weak.lock()) self->onEvent(serial, event);
                                       });
                                   });
        playbin_->setVolume(volume_);
        playbin_->setLooping(looping_);
        playbin_->runOnControlQueue([](Playbin& p) { p.setPaused(); });
        pollTimer_ = dispatch::RepeatingTimer::schedule(bufferPollInterval, [weak] {
            if (auto self = weak.lock()) self->updateBuffer();
        });
    }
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
    if (start && prerolled_ && playbin_->element() == Playbin::Element::playbin && !seek_) {
        double position = playbin_->positionSeconds().value_or(0);
        auto generation = playbin_->reserveGeneration();
        int flags = seekFlags(true, true);
        double rate = appliedRate_;
        playbin_->runOnControlQueue([generation, rate, position, flags](Playbin& p) { p.seek(generation, rate, position, flags); });
    }
}

Time GstPlayerBackend::currentTime() const {
    if (!item_) return Time::invalid();
    if (seek_) return Time::fromSeconds(seek_->target, 1000000);
    if (seekBeforePreroll_) return Time::fromSeconds(seekBeforePreroll_->target, 1000000);
    if (ended_ && duration_.isNumeric()) return duration_;
    if (playbin_) {
        if (auto position = playbin_->positionSeconds()) lastPosition_ = *position;
    }
    return Time::fromSeconds(lastPosition_, 1000000);
}

int GstPlayerBackend::seekFlags(bool accurate, bool flush) const {
    int flags = accurate ? GST_SEEK_FLAG_ACCURATE : (GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_NEAREST);
    if (flush) flags |= GST_SEEK_FLAG_FLUSH;
    if (looping_ && playbin_ && playbin_->element() == Playbin::Element::playbin) flags |= GST_SEEK_FLAG_SEGMENT;
    return flags;
}

void GstPlayerBackend::seek(std::uint64_t seekId, Time time, Time toleranceBefore, Time toleranceAfter) {
    bool accurate = toleranceBefore == Time::zero() && toleranceAfter == Time::zero();
    Seek request{seekId, std::max(time.seconds(), 0.0), accurate};
    if (duration_.isNumeric()) request.target = std::min(request.target, duration_.seconds());
    if (!playbin_ || failed_) {
        std::weak_ptr<GstPlayerBackend> weak = weak_from_this();
        dispatch::mainQueue().async([weak, seekId] {
            if (auto self = weak.lock(); self && self->delegate_) self->delegate_->backendDidFinishSeek(seekId, false);
        });
        return;
    }
    if (!prerolled_) {
        seekBeforePreroll_ = request;
        return;
    }
    sendSeek(request);
}

void GstPlayerBackend::sendSeek(Seek seek) {
    seek.generation = playbin_->reserveGeneration();
    seek_ = seek;
    ended_ = false;
    int flags = seekFlags(seek.accurate, true);
    double rate = appliedRate_;
    std::weak_ptr<GstPlayerBackend> weak = weak_from_this();
    std::uint64_t serial = playbinSerial_;
    playbin_->runOnControlQueue([weak, serial, seek, flags, rate](Playbin& p) {
        if (p.seek(seek.generation, rate, seek.target, flags)) return;
        dispatch::mainQueue().async([weak, serial, id = seek.id] {
            auto self = weak.lock();
            if (!self || serial != self->playbinSerial_ || !self->seek_ || self->seek_->id != id) return;
            self->seek_.reset();
            if (self->delegate_) self->delegate_->backendDidFinishSeek(id, false);
        });
    });
}

void GstPlayerBackend::applyRateAndState() {
    if (playbin_ && prerolled_ && !failed_ && rate_ > 0 && std::fabs(rate_ - appliedRate_) > 1e-6) {
        double rate = rate_;
        appliedRate_ = rate;
        if (playbin_->element() == Playbin::Element::playbin) {
            playbin_->runOnControlQueue([rate](Playbin& p) { p.changeRateInstantly(rate); });
        } else {
            // playbin3 refuses instant rate changes: a flushing seek at the position carries it.
            double position = seek_ ? seek_->target : currentTime().seconds();
            auto generation = playbin_->reserveGeneration();
            if (seek_) seek_->generation = generation;
            int flags = seekFlags(true, true);
            playbin_->runOnControlQueue(
                [generation, rate, position, flags](Playbin& p) { p.seek(generation, rate, position, flags); });
        }
    }
    bool wants = playbin_ && prerolled_ && !failed_ && rate_ > 0 && !buffering_;
    if (wants != wantsPlaying_ && playbin_) {
        wantsPlaying_ = wants;
        playbin_->runOnControlQueue([wants](Playbin& p) { p.setPlaying(wants); });
    }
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
        case Type::bufferingFinished:
            buffering_ = event.type == Type::bufferingStarted;
            if (prerolled_) item_->platform().setPlaybackLikelyToKeepUp(!buffering_);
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
    }
}

void GstPlayerBackend::didPreroll() {
    prerolled_ = true;
    duration_ = playbin_->duration();
    auto platform = item_->platform();
    platform.setDuration(duration_);
    platform.setPlaybackLikelyToKeepUp(!buffering_);
    updateBuffer();
    platform.setStatus(PlayerItemStatus::readyToPlay);
    if (!delegate_) return;
    delegate_->backendDidChangeStatus(PlayerStatus::readyToPlay, nullptr);
    if (!playbin_) return;
    if (seekBeforePreroll_) {
        auto seek = *seekBeforePreroll_;
        seekBeforePreroll_.reset();
        if (duration_.isNumeric()) seek.target = std::min(seek.target, duration_.seconds());
        sendSeek(seek);
    } else if (looping_ && playbin_->element() == Playbin::Element::playbin) {
        auto generation = playbin_->reserveGeneration();
        int flags = seekFlags(true, true);
        playbin_->runOnControlQueue([generation, flags](Playbin& p) { p.seek(generation, 1.0, 0, flags); });
    }
    applyRateAndState();
}

void GstPlayerBackend::didFinishAsync(std::uint64_t generation) {
    if (!seek_ || generation < seek_->generation) return;
    auto seek = *seek_;
    seek_.reset();
    lastPosition_ = seek.target;
    rangeStart_ = seek.target;
    if (delegate_) delegate_->backendDidFinishSeek(seek.id, true);
    updateBuffer();
}

void GstPlayerBackend::didFail(ErrorPtr error) {
    if (failed_) return;
    failed_ = true;
    if (seek_ && delegate_) {
        auto id = seek_->id;
        seek_.reset();
        delegate_->backendDidFinishSeek(id, false);
    }
    seekBeforePreroll_.reset();
    if (pollTimer_) pollTimer_->cancel();
    if (item_) item_->platform().setStatus(PlayerItemStatus::failed, std::move(error));
    wantsPlaying_ = false;
    if (playbin_) playbin_->runOnControlQueue([](Playbin& p) { p.shutdown(); });
    updateTimeControlStatus();
}

void GstPlayerBackend::didEnd() {
    if (ended_ || looping_) return;
    ended_ = true;
    if (duration_.isNumeric()) lastPosition_ = duration_.seconds();
    updateBuffer();
    if (delegate_) delegate_->backendItemDidPlayToEnd();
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
        } else if (!prerolled_ || buffering_ || !pipelinePlaying_) {
            status = TimeControlStatus::waitingToPlayAtSpecifiedRate;
            reason = waits_ ? WaitingReason::toMinimizeStalls : WaitingReason::whileEvaluatingBufferingRate;
        } else {
            status = TimeControlStatus::playing;
        }
    }
    if (status == reportedStatus_ && reason == reportedReason_) return;
    reportedStatus_ = status;
    reportedReason_ = reason;
    if (delegate_) delegate_->backendDidChangeTimeControlStatus(status, reason);
}

void GstPlayerBackend::updateBuffer() {
    if (!item_ || !playbin_ || !prerolled_ || failed_) return;
    double end = 0;
    double total = duration_.isNumeric() ? duration_.seconds() : NAN;
    if (ended_ && std::isfinite(total)) {
        end = total;
    } else if (auto level = playbin_->hlsBufferedSeconds()) {
        double position = seek_ ? seek_->target : currentTime().seconds();
        end = (std::isfinite(position) ? position : 0) + *level;
    } else if (!playbin_->isStreamedOverHttp()) {
        end = std::isfinite(total) ? total : 0;
    } else if (auto fraction = playbin_->downloadedFraction(); fraction && std::isfinite(total)) {
        end = *fraction * total;
    }
    if (std::isfinite(total)) end = std::min(end, total);
    double start = std::min(rangeStart_, end);
    std::vector<TimeRange> ranges;
    if (end > start) ranges.push_back({Time::fromSeconds(start), Time::fromSeconds(end - start)});
    item_->platform().setLoadedTimeRanges(std::move(ranges));
}

}  // namespace zuvo::media::gst
