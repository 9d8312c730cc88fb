/*
 * Tracks each HTTP request of a pipeline from made to sent, answered, read and ended, and turns
 * that record into fault reports and answers about when a seek may cancel. A request sits in
 * `made_` until `requestStarted` moves it to `requests_`, where it stays until `requestEnded`. One
 * non-recursive mutex guards both maps and the counters, so methods ending in `Locked` need it
 * held and the others must be called without it. Handlers run after the mutex is released, which
 * lets them call back into this object.
 */
#include "Platform/Media/Gst/HttpActivity.h"

#include "Core/ZuvoFoundation/BackoffPolicy.h"

#include <algorithm>
#include <utility>

namespace zuvo::media::gst {
namespace {

/// The pauses before the requests that follow server errors in a row.
constexpr BackoffPolicy serverErrorBackoff{std::chrono::milliseconds(100), std::chrono::milliseconds(500)};

}  // namespace

// Making the same key again overwrites its time, so its age counts from the newest call.
void HttpActivity::requestMade(std::uintptr_t request, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    made_[request] = at;
}

void HttpActivity::madeRequestEnded(std::uintptr_t request) {
    {
        std::lock_guard lock(mutex_);
        // Nothing was waiting under this key, for instance because `requestStarted` already took
        // it, so no waiter needs waking.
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
    // Checked first, because a request still unsent rules the moment out even when another was
    // sent since the wait began.
    if (hasRequestAboutToStartLocked(now)) return false;
    if (startedCount_ != startedBefore) return true;
    auto quiet = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(quietAfterEndSeconds));
    // With a quiet spell of 0.1 s, a last end at 10.00 s makes this true from 10.10 s on, provided
    // nothing is in flight. Before any request has ended, an empty map is enough.
    return requests_.empty() && (!lastEndedAt_ || *lastEndedAt_ + quiet <= now);
}

std::uint64_t HttpActivity::startedCount() const {
    std::lock_guard lock(mutex_);
    return startedCount_;
}

bool HttpActivity::waitForAMomentToCancel(double seconds) {
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_lock lock(mutex_);
    // Read under the lock that the wait gives up only while sleeping, so a request sent from here
    // on is always seen as a change of the count.
    auto startedBefore = startedCount_;
    // Woken by each request made, sent or ended; a quiet spell after an end is polled.
    while (!isMomentToCancelLocked(startedBefore, Clock::now())) {
        auto now = Clock::now();
        // The deadline is tested after the condition, so a wait of zero seconds still succeeds
        // when the moment is already there.
        if (now >= until) return false;
        madeChanged_.wait_until(lock, std::min(until, now + std::chrono::milliseconds(10)));
    }
    return true;
}

void HttpActivity::requestStarted(std::uintptr_t request, const std::string& uri, Clock::time_point at) {
    {
        std::lock_guard lock(mutex_);
        // Replaces whatever an earlier request left under the same key, so byte counts start at
        // zero. Leaving `made_` under the same lock means no observer finds the request in neither
        // map.
        requests_[request] = Request{uri, at, false, std::nullopt};
        made_.erase(request);
        ++startedCount_;
    }
    madeChanged_.notify_all();
}

void HttpActivity::requestAnswered(std::uintptr_t request, int status, std::optional<std::uint64_t> announcedBytes) {
    // `firstFailure` takes the mutex itself, so this has to come before the locked block.
    if (auto failed = firstFailure(request, status); failed && onFailedRequest_) onFailedRequest_(status, *failed);
    std::string uri;
    {
        std::lock_guard lock(mutex_);
        auto found = requests_.find(request);
        if (found == requests_.end()) return;
        // A redirect or an authentication retry answers again: each answer's body counts alone.
        found->second = Request{found->second.uri, found->second.startedAt, true, announcedBytes};
        uri = found->second.uri;
        // Only an unbroken run counts: 503, 503, 404, 503 leaves the counter at 1.
        if (status < 500 || status >= 600) {
            consecutiveServerErrors_ = 0;
            return;
        }
        // The counter goes up even after the fault was reported, since `retryDelaySeconds` depends
        // on it; `faulted_` is never reset, so the handler runs once per object.
        if (++consecutiveServerErrors_ < serverErrorLimit || faulted_) return;
        faulted_ = true;
    }
    if (onFault_) onFault_(status, uri);
}

std::optional<std::string> HttpActivity::firstFailure(std::uintptr_t request, int status) {
    if (status < 400 || status >= 600) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto found = requests_.find(request);
    // A full set silences new URIs: with 64 recorded, the failure of a 65th is not reported.
    if (found == requests_.end() || failedUris_.size() >= failedUriLimit) return std::nullopt;
    if (!failedUris_.insert(found->second.uri).second) return std::nullopt;
    return found->second.uri;
}

void HttpActivity::requestEnded(std::uintptr_t request, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    // An unknown or repeated end leaves the time alone, so it cannot prolong the quiet spell.
    if (requests_.erase(request) > 0) lastEndedAt_ = at;
}

bool HttpActivity::bodyReceived(std::uintptr_t request, std::uint64_t bytes) {
    std::string uri;
    {
        std::lock_guard lock(mutex_);
        auto found = requests_.find(request);
        if (found == requests_.end()) return true;
        Request& body = found->second;
        body.receivedBytes += bytes;
        // Taking the larger length fails an oversized body early: with a limit of 1000 and 5000
        // bytes announced, the first chunk of 100 already returns false.
        std::uint64_t length = std::max(body.receivedBytes, body.announcedBytes.value_or(0));
        if (maximumBodyBytes_ == 0 || length <= maximumBodyBytes_) return true;
        uri = body.uri;
    }
    reportBodyFault(BodyFault::pastLimit, uri);
    return false;
}

bool HttpActivity::bodyEnded(std::uintptr_t request) {
    std::lock_guard lock(mutex_);
    auto found = requests_.find(request);
    // `bodyDone` is set on the first call, so a second end of the same body, or one after
    // `bodyCutShort`, returns false.
    if (found == requests_.end() || std::exchange(found->second.bodyDone, true)) return false;
    const Request& body = found->second;
    // Without an announced length the body counts as whole. With 1000 announced and 900 received
    // it is cut, and the URI's run in `cutBodies_` stays for `bodyCutShort` to extend.
    bool whole = body.receivedBytes >= body.announcedBytes.value_or(0);
    if (whole) cutBodies_.erase(body.uri);
    return !whole;
}

void HttpActivity::bodyCutShort(std::uintptr_t request) {
    std::string uri;
    {
        std::lock_guard lock(mutex_);
        auto found = requests_.find(request);
        if (found == requests_.end()) return;
        found->second.bodyDone = true;
        uri = found->second.uri;
        // Bounded like the failed URIs: a stream of cut fragments fails long before.
        if (!cutBodies_.count(uri) && cutBodies_.size() >= failedUriLimit) return;
        // The first cut only records the URI; a second without a whole read or `forgetCutBodies`
        // between them is reported.
        if (++cutBodies_[uri] < 2) return;
    }
    reportBodyFault(BodyFault::cutShortAgain, uri);
}

void HttpActivity::reportBodyFault(BodyFault fault, const std::string& uri) {
    {
        std::lock_guard lock(mutex_);
        // Both kinds of fault share this flag, so whichever comes first is the only one reported.
        if (std::exchange(bodyFaulted_, true)) return;
    }
    if (onBodyFault_) onBodyFault_(fault, uri);
}

std::optional<std::string> HttpActivity::uriWithLostBody() const {
    std::lock_guard lock(mutex_);
    if (cutBodies_.empty()) return std::nullopt;
    // The map is ordered by URI, so this is the first alphabetically, not the latest cut.
    return cutBodies_.begin()->first;
}

void HttpActivity::forgetCutBodies() {
    std::lock_guard lock(mutex_);
    cutBodies_.clear();
}

std::size_t HttpActivity::bodiesInProgress() const {
    std::lock_guard lock(mutex_);
    return std::count_if(requests_.begin(), requests_.end(),
                         [](const auto& entry) { return entry.second.answered && !entry.second.bodyDone; });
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
    return serverErrorBackoff.pauseSeconds(consecutiveServerErrors());
}

std::optional<std::string> HttpActivity::oldestUnansweredUri() const {
    std::lock_guard lock(mutex_);
    const Request* oldest = nullptr;
    for (const auto& [key, request] : requests_) {
        if (!request.answered && (!oldest || request.startedAt < oldest->startedAt)) oldest = &request;
    }
    if (!oldest) return std::nullopt;
    // Returned as a copy, because the entry may be erased once the lock is released.
    return oldest->uri;
}

}  // namespace zuvo::media::gst
