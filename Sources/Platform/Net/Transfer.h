#pragma once

#include "Platform/Net/BodyBuffer.h"
#include "Platform/Net/NetError.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::net {

class DataTask;

/// One task's transfer on the network thread: the curl easy handle with its options, what has
/// arrived so far, and the deadlines. Used by the network thread only.
class Transfer {
public:
    using Clock = std::chrono::steady_clock;
    /// The longest header block an answer may have (curl refuses a single line past 100 kB).
    static constexpr std::size_t maximumHeaderBytes = 256 * 1024;

    Transfer(std::shared_ptr<DataTask> task, Clock::time_point now);
    ~Transfer();

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    /// Sets the handle up; on failure the error to complete the task with.
    std::optional<NetError> configure();

    CURL* easy() const { return easy_; }
    DataTask& task() const { return *task_; }
    bool isAttached() const { return attached_; }
    void setAttached(bool attached, Clock::time_point now);

    /// The earliest moment something must happen to this transfer.
    Clock::time_point nextDeadline() const;
    bool hasTimedOut(Clock::time_point now) const;
    bool isDueForRetry(Clock::time_point now) const;

    /// True when the session waits for connectivity, `result` is a failure to connect
    /// (`Recoverability::connectivity`), and a retry still fits before the resource deadline;
    /// then the next attempt is scheduled after the back-off's pause.
    bool scheduleRetryAfter(CURLcode result, Clock::time_point now);

    /// Completes the task with what curl reported.
    void complete(CURLcode result);
    void fail(NetError::Code code, std::string detail = {});

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded,
                          curl_off_t uploadTotal, curl_off_t uploaded);

    /// True at the end of a header block whose answer announces a body over the limit.
    bool announcesTooLongBody() const;
    /// Counts a header line; false once the block has grown past `maximumHeaderBytes`.
    bool acceptHeaderBytes(std::size_t bytes);
    void setMethodAndBody();
    void setHeaders();
    NetError errorFor(CURLcode result) const;

    std::shared_ptr<DataTask> task_;
    CURL* easy_;
    curl_slist* headerList_ = nullptr;
    std::vector<std::uint8_t> requestBody_;
    std::string url_;
    char errorText_[CURL_ERROR_SIZE] = {};

    BodyBuffer body_;
    std::vector<std::pair<std::string, std::string>> headers_;

    bool attached_ = false;
    /// Zero: no limit.
    std::uint64_t maximumBodyBytes_ = 0;
    bool bodyTooLong_ = false;
    /// Bytes of the current answer's header block so far.
    std::size_t headerBytes_ = 0;
    bool headerTooLarge_ = false;
    bool headerComplete_ = false;
    std::optional<Clock::duration> idleTimeout_;
    std::optional<Clock::time_point> resourceDeadline_;
    Clock::time_point lastActivity_;
    curl_off_t lastDownloaded_ = 0;
    curl_off_t lastUploaded_ = 0;
    std::optional<Clock::time_point> retryAt_;
    /// Retries scheduled so far.
    int retries_ = 0;
};

}  // namespace zuvo::net
