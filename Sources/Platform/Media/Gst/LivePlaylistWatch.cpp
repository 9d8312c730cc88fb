#include "Platform/Media/Gst/LivePlaylistWatch.h"

#include "Core/Dispatch/MainQueue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zuvo::media::gst {

LivePlaylistWatch::~LivePlaylistWatch() { cancelDeadline(); }

void LivePlaylistWatch::observeWindowEnd(double endSeconds) {
    if (fired_ || !std::isfinite(endSeconds)) return;
    if (windowEnd_ && std::abs(endSeconds - *windowEnd_) < windowToleranceSeconds) return;
    // A window that moves back (another variant's stream times) changed, but measures nothing.
    if (windowEnd_ && endSeconds > *windowEnd_) {
        longestMove_ = std::max(longestMove_.value_or(0), endSeconds - *windowEnd_);
    }
    windowEnd_ = endSeconds;
    changedAt_ = dispatch::mainQueue().now();
    reschedule();
}

void LivePlaylistWatch::observeBufferDry(bool dry) {
    if (fired_ || dry == dryAt_.has_value()) return;
    dryAt_ = dry ? std::optional(dispatch::mainQueue().now()) : std::nullopt;
    reschedule();
}

void LivePlaylistWatch::reschedule() {
    cancelDeadline();
    if (!dryAt_ || !windowEnd_) return;
    double since = std::max(changedAt_, *dryAt_);
    double due = since + staleTargetDurations * targetDurationSeconds();
    double delay = std::max(0.0, due - dispatch::mainQueue().now());
    // The watch lives in its owner, which cancels the deadline before it goes.
    deadline_ = dispatch::mainQueue().asyncAfter(delay, [this] { fire(); });
}

void LivePlaylistWatch::cancelDeadline() {
    if (deadline_) deadline_->cancel();
    deadline_.reset();
}

void LivePlaylistWatch::fire() {
    fired_ = true;
    deadline_.reset();
    double unchanged = dispatch::mainQueue().now() - changedAt_;
    // The handler may end the watch's owner, and the watch with it.
    auto handler = std::exchange(onStale_, nullptr);
    if (handler) handler(unchanged, targetDurationSeconds());
}

}  // namespace zuvo::media::gst
