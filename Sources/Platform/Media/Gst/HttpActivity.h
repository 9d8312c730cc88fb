#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace zuvo::media::gst {

/// The HTTP requests of one pipeline, as libsoup reports them (see `SoupRequestMonitor` and
/// `SoupBodyWatch`), and the faults GStreamer does not report by itself: hlsdemux2 retries a
/// fragment answering 5xx at once and forever without an error, waits about 40 s on a server
/// that never answers, holds a playlist of any length in memory, and takes a body cut short for
/// a whole one when the server closes the connection (libsoup then reads the close as the end),
/// or when it is the stream's last fragment (a failure there counts as the end of the stream).
///
/// Thread-safe: libsoup's threads report, the main queue asks.
class HttpActivity {
public:
    using Clock = std::chrono::steady_clock;
    /// Called (on a libsoup thread) when consecutive answers with a server error reach
    /// `serverErrorLimit`: the status and the URI of the last one.
    using FaultHandler = std::function<void(int status, const std::string& uri)>;

    /// hlsdemux2 gives up on a 404 fragment after a few tries too.
    static constexpr int serverErrorLimit = 3;

    /// What went wrong with a body, as `onBodyFault` reports it.
    enum class BodyFault {
        /// Longer than `maximumBodyBytes` (announced, or as it arrived); its read has been failed.
        pastLimit,
        /// Cut short a second time in a row at the same URI: the retry lost data too.
        cutShortAgain,
    };
    using BodyFaultHandler = std::function<void(BodyFault fault, const std::string& uri)>;

    /// `maximumBodyBytes`: the longest body a request may read (0: no limit).
    explicit HttpActivity(FaultHandler onFault, std::uint64_t maximumBodyBytes = 0)
        : onFault_(std::move(onFault)), maximumBodyBytes_(maximumBodyBytes) {}

    /// Called (on a libsoup thread) with the first fault of a body. Set before the first request.
    void onBodyFault(BodyFaultHandler handler) { onBodyFault_ = std::move(handler); }
    std::uint64_t maximumBodyBytes() const { return maximumBodyBytes_; }

    /// Called (on a libsoup thread) with the first answer of 400 or above below 600 to each
    /// URI, for at most `failedUriLimit` URIs: hlsdemux2 posts nothing when a variant's playlist
    /// fails during adaptive playback, and asks for it again at every segment. Set before the
    /// first request.
    void onFailedRequest(FaultHandler handler) { onFailedRequest_ = std::move(handler); }
    static constexpr std::size_t failedUriLimit = 64;

    /// hlsdemux2 made the message of a request that its download thread has not sent yet. A
    /// flushing seek in that moment cannot cancel the request (GStreamer 1.22: the download
    /// helper looks only among the transfers its thread has taken up), which then completes
    /// into the restarted stream and aborts the process (`download_request_set_uri: assertion
    /// failed: (request->in_use == FALSE)`). Ends at `requestStarted` or `madeRequestEnded`.
    void requestMade(std::uintptr_t request, Clock::time_point at = Clock::now());
    /// A made request was handed to its session, or its message went away unsent.
    void madeRequestEnded(std::uintptr_t request);
    /// A made request waits to be sent (made requests older than `madeRequestLimitSeconds`
    /// do not count).
    bool hasRequestAboutToStart(Clock::time_point now = Clock::now()) const;
    static constexpr double madeRequestLimitSeconds = 0.5;

    /// Waits, for at most `seconds`, for a moment in which a flushing seek cancels every
    /// request hlsdemux2 has begun: none made and not yet sent, and either a request sent since
    /// the wait began (its download has only begun, so it does not complete while the seek is
    /// on its way, when the demuxer would begin the next one before it stops) or none in flight
    /// since `quietAfterEndSeconds` (a download that has just ended may still be handled, and
    /// its successor begun). True when such a moment came.
    bool waitForAMomentToCancel(double seconds);
    static constexpr double quietAfterEndSeconds = 0.1;
    /// Whether `now` is such a moment, for a wait that began when `startedBefore` requests had
    /// been sent.
    bool isMomentToCancel(std::uint64_t startedBefore, Clock::time_point now = Clock::now()) const;
    /// Requests sent so far.
    std::uint64_t startedCount() const;

    void requestStarted(std::uintptr_t request, const std::string& uri, Clock::time_point at = Clock::now());
    /// The answer's headers arrived with `status` (libsoup's transport codes below 100 included)
    /// and, when the body's length can be checked against it, the length they announce.
    void requestAnswered(std::uintptr_t request, int status, std::optional<std::uint64_t> announcedBytes = std::nullopt);
    void requestEnded(std::uintptr_t request, Clock::time_point at = Clock::now());

    /// `bytes` more of the request's body were read. False once the body is past the limit: its
    /// read must fail.
    bool bodyReceived(std::uintptr_t request, std::uint64_t bytes);
    /// The body's stream reached its end. True when fewer bytes came than were announced: the
    /// connection closed early, and the read must fail as a body cut short.
    bool bodyEnded(std::uintptr_t request);
    /// The connection closed in the middle of the body (libsoup's own verdict, or `bodyEnded`'s).
    void bodyCutShort(std::uintptr_t request);
    /// A URI whose last body was cut short and has not been read whole since.
    std::optional<std::string> uriWithLostBody() const;
    /// A flushing seek: what was lost before it is no longer on the way to the end.
    void forgetCutBodies();
    /// Requests whose answer has arrived and whose body is still being read.
    std::size_t bodiesInProgress() const;

    /// How long the oldest request still without an answer has waited; absent when none waits.
    std::optional<double> longestUnansweredSeconds(Clock::time_point now = Clock::now()) const;
    /// Requests sent and not yet over (answered or not).
    std::size_t requestsInFlight() const;
    /// Server errors in a row, the latest answers first.
    int consecutiveServerErrors() const;
    /// How long a new request should wait before it goes out: nothing normally; after server
    /// errors in a row, 0.1 s doubling up to 0.5 s, so that retries are never a busy loop.
    double retryDelaySeconds() const;
    /// The URI of the oldest request still without an answer.
    std::optional<std::string> oldestUnansweredUri() const;

private:
    /// The URI of `request` when its `status` is its URI's first failure to report.
    std::optional<std::string> firstFailure(std::uintptr_t request, int status);

    struct Request {
        std::string uri;
        Clock::time_point startedAt;
        bool answered = false;
        std::optional<std::uint64_t> announcedBytes;
        std::uint64_t receivedBytes = 0;
        bool bodyDone = false;
    };

    void reportBodyFault(BodyFault fault, const std::string& uri);

    FaultHandler onFault_;
    FaultHandler onFailedRequest_;
    BodyFaultHandler onBodyFault_;
    const std::uint64_t maximumBodyBytes_;
    /// URIs whose last body was cut short, with the cuts in a row.
    std::map<std::string, int> cutBodies_;
    bool bodyFaulted_ = false;
    std::set<std::string> failedUris_;
    mutable std::mutex mutex_;
    bool hasRequestAboutToStartLocked(Clock::time_point now) const;
    bool isMomentToCancelLocked(std::uint64_t startedBefore, Clock::time_point now) const;

    std::map<std::uintptr_t, Request> requests_;
    /// Made and not yet sent: when each was made.
    std::map<std::uintptr_t, Clock::time_point> made_;
    std::condition_variable madeChanged_;
    std::uint64_t startedCount_ = 0;
    /// When the last request ended; absent before one did.
    std::optional<Clock::time_point> lastEndedAt_;
    int consecutiveServerErrors_ = 0;
    bool faulted_ = false;
};

}  // namespace zuvo::media::gst
