#include "Platform/Media/Gst/HttpActivity.h"

#include <algorithm>

namespace zuvo::media::gst {

void HttpActivity::requestMade(std::uintptr_t request, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    made_[request] = at;
}

void HttpActivity::madeRequestEnded(std::uintptr_t request) {
    {
        std::lock_guard lock(mutex_);
        if (made_.erase(request) == 0) return;
    }
    madeChanged_.notify_all();
}

bool HttpActivity::hasRequestAboutToStart(Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    return hasRequestAboutToStartLocked(now);
}

bool HttpActivity::hasRequestAboutToStartLocked(Clock::time_point now) const {
    auto oldest = now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(madeRequestLimitSeconds));
    return std::any_of(made_.begin(), made_.end(), [&](const auto& entry) { return entry.second >= oldest; });
}

bool HttpActivity::isMomentToCancel(std::uint64_t startedBefore, Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    return isMomentToCancelLocked(startedBefore, now);
}

bool HttpActivity::isMomentToCancelLocked(std::uint64_t startedBefore, Clock::time_point now) const {
    if (hasRequestAboutToStartLocked(now)) return false;
    if (startedCount_ != startedBefore) return true;
    auto quiet = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(quietAfterEndSeconds));
    return requests_.empty() && (!lastEndedAt_ || *lastEndedAt_ + quiet <= now);
}

std::uint64_t HttpActivity::startedCount() const {
    std::lock_guard lock(mutex_);
    return startedCount_;
}

bool HttpActivity::waitForAMomentToCancel(double seconds) {
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_lock lock(mutex_);
    auto startedBefore = startedCount_;
    // Woken by each request made, sent or ended; a quiet spell after an end is polled.
    while (!isMomentToCancelLocked(startedBefore, Clock::now())) {
        auto now = Clock::now();
        if (now >= until) return false;
        madeChanged_.wait_until(lock, std::min(until, now + std::chrono::milliseconds(10)));
    }
    return true;
}

void HttpActivity::requestStarted(std::uintptr_t request, const std::string& uri, Clock::time_point at) {
    {
        std::lock_guard lock(mutex_);
        requests_[request] = Request{uri, at};
        made_.erase(request);
        ++startedCount_;
    }
    madeChanged_.notify_all();
}

void HttpActivity::requestAnswered(std::uintptr_t request, int status) {
    if (auto failed = firstFailure(request, status); failed && onFailedRequest_) onFailedRequest_(status, *failed);
    std::string uri;
    {
        std::lock_guard lock(mutex_);
        auto found = requests_.find(request);
        if (found == requests_.end()) return;
        found->second.answered = true;
        uri = found->second.uri;
        if (status < 500 || status >= 600) {
            consecutiveServerErrors_ = 0;
            return;
        }
        if (++consecutiveServerErrors_ < serverErrorLimit || faulted_) return;
        faulted_ = true;
    }
    if (onFault_) onFault_(status, uri);
}

std::optional<std::string> HttpActivity::firstFailure(std::uintptr_t request, int status) {
    if (status < 400 || status >= 600) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto found = requests_.find(request);
    if (found == requests_.end() || failedUris_.size() >= failedUriLimit) return std::nullopt;
    if (!failedUris_.insert(found->second.uri).second) return std::nullopt;
    return found->second.uri;
}

void HttpActivity::requestEnded(std::uintptr_t request, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    if (requests_.erase(request) > 0) lastEndedAt_ = at;
}

std::size_t HttpActivity::requestsInFlight() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::optional<double> HttpActivity::longestUnansweredSeconds(Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    std::optional<double> longest;
    for (const auto& [key, request] : requests_) {
        if (request.answered) continue;
        double waited = std::chrono::duration<double>(now - request.startedAt).count();
        if (!longest || waited > *longest) longest = waited;
    }
    return longest;
}

int HttpActivity::consecutiveServerErrors() const {
    std::lock_guard lock(mutex_);
    return consecutiveServerErrors_;
}

double HttpActivity::retryDelaySeconds() const {
    int errors = consecutiveServerErrors();
    if (errors == 0) return 0;
    return std::min(0.1 * (1 << std::min(errors - 1, 3)), 0.5);
}

std::optional<std::string> HttpActivity::oldestUnansweredUri() const {
    std::lock_guard lock(mutex_);
    const Request* oldest = nullptr;
    for (const auto& [key, request] : requests_) {
        if (!request.answered && (!oldest || request.startedAt < oldest->startedAt)) oldest = &request;
    }
    if (!oldest) return std::nullopt;
    return oldest->uri;
}

}  // namespace zuvo::media::gst
