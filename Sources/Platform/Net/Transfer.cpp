/*
 * Carries out one data task with one curl easy handle. The handle is configured once, before it is
 * first attached; curl's callbacks then gather headers and body and note the time of the last
 * activity, and the outcome is handed to the task. The network thread attaches and detaches the
 * handle, asks for the next deadline and whether a failed connection gets another attempt.
 * Callbacks that refuse data leave a flag behind, from which the final error is made. The handle
 * must be detached before the object is destroyed.
 */
#include "Platform/Net/Transfer.h"

#include "Platform/Net/DataTask.h"
#include "Platform/Net/HeaderFields.h"
#include "Platform/Net/SessionCore.h"

#include <algorithm>
#include <cstdlib>

#include "Core/ZuvoFoundation/BackoffPolicy.h"
#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo::net {
namespace {

using Clock = Transfer::Clock;

constexpr long maximumRedirects = 16;
/// The pauses between the attempts of a request that waits for connectivity.
constexpr BackoffPolicy connectivityBackoff{std::chrono::milliseconds(100), std::chrono::seconds(5)};

// A time-out the clock could not add to the present (about 292 years of nanoseconds; infinity)
// means none, as does one that is not positive.
constexpr double longestTimeoutSeconds = 100.0 * 365 * 24 * 3600;

std::optional<Clock::duration> secondsOrNone(double seconds) {
    // !(seconds > 0) is also true for NaN, which seconds <= 0 would let through to the cast.
    if (!(seconds > 0) || seconds > longestTimeoutSeconds) return std::nullopt;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

/// The lower of two limits, where zero or absent means none.
std::uint64_t bodyLimit(std::uint64_t session, std::optional<std::uint64_t> request) {
    // A request's 0 cannot lift the session's limit: against a session limit of 100, a request's 0
    // gives 100 and its 40 gives 40.
    if (!request || *request == 0) return session;
    return session == 0 ? *request : std::min(session, *request);
}

std::string trimmed(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "";
    auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

NetError::Code codeFor(CURLcode result) {
    using Code = NetError::Code;
    switch (result) {
        case CURLE_OPERATION_TIMEDOUT: return Code::timedOut;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return Code::cannotFindHost;
        case CURLE_COULDNT_CONNECT: return Code::cannotConnectToHost;
        case CURLE_UNSUPPORTED_PROTOCOL: return Code::unsupportedURL;
        case CURLE_URL_MALFORMAT: return Code::badURL;
        case CURLE_TOO_MANY_REDIRECTS: return Code::httpTooManyRedirects;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return Code::networkConnectionLost;
        case CURLE_WEIRD_SERVER_REPLY: return Code::badServerResponse;
        case CURLE_PEER_FAILED_VERIFICATION: return Code::serverCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_USE_SSL_FAILED: return Code::secureConnectionFailed;
        case CURLE_BAD_CONTENT_ENCODING: return Code::cannotDecodeContentData;
        case CURLE_FILE_COULDNT_READ_FILE:
        case CURLE_READ_ERROR: return Code::cannotReadFile;
        default: return Code::unknown;
    }
}

}  // namespace

Transfer::Transfer(std::shared_ptr<DataTask> task, Clock::time_point now)
    : task_(std::move(task)),
      easy_(curl_easy_init()),
      url_(task_->originalRequest().url.absoluteString()),
      maximumBodyBytes_(bodyLimit(task_->session().configuration().maximumBodyBytes,
                                  task_->originalRequest().maximumBodyBytes)),
      lastActivity_(now) {
    const auto& configuration = task_->session().configuration();
    auto sessionIdle = secondsOrNone(configuration.timeoutIntervalForRequest);
    auto requestIdle = secondsOrNone(task_->originalRequest().timeoutInterval);
    // With 60 seconds for the session and 10 for the request the idle limit is 10; a request's 0
    // means none and leaves the 60.
    if (sessionIdle && requestIdle) {
        idleTimeout_ = std::min(*sessionIdle, *requestIdle);
    } else {
        idleTimeout_ = sessionIdle ? sessionIdle : requestIdle;
    }
    auto resource = secondsOrNone(configuration.timeoutIntervalForResource);
    auto total = secondsOrNone(task_->originalRequest().totalTimeoutInterval.value_or(0));
    if (resource && total) resource = std::min(*resource, *total);
    // Counted from the transfer's creation and not moved by later attempts, so pauses and retries
    // use up the same allowance.
    if (auto limit = resource ? resource : total) resourceDeadline_ = now + *limit;
}

Transfer::~Transfer() {
    // The handle goes first, because curl holds the header list by pointer and does not copy it.
    if (easy_) curl_easy_cleanup(easy_);
    if (headerList_) curl_slist_free_all(headerList_);
}

std::optional<NetError> Transfer::configure() {
    const Url& url = task_->originalRequest().url;
    if (!easy_) return NetError(NetError::Code::unknown, url_, "the transfer could not be created");
    std::string scheme = asciiLowercased(url.scheme().value_or(""));
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        return NetError(NetError::Code::unsupportedURL, url_);
    }
    if (scheme != "file" && url.host().value_or("").empty()) return NetError(NetError::Code::badURL, url_);

    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    // collectFinished gets from a finished handle back to this object through this pointer, and
    // the callbacks get the same one, so a Transfer must stay at its address once configured.
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, maximumRedirects);
    // A server must not be able to send the client to a local file.
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Zuvo");
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    // Progress reports are off by default, and without them onProgress would not be called.
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    setMethodAndBody();
    setHeaders();
    return std::nullopt;
}

void Transfer::setMethodAndBody() {
    const Request& request = task_->originalRequest();
    const std::string& method = request.httpMethod;
    if (method == "GET") {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (method == "HEAD") {
        curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
        return;
    }
    // curl reads the body from the pointer it is given without copying it, so the bytes are kept
    // in a member that lasts through retries.
    if (request.httpBody) requestBody_ = *request.httpBody;
    // This replaces only the method's word. A PUT with a body is set up as a POST that says PUT,
    // while a DELETE without one is a plain request with no body that says DELETE.
    if (method != "POST") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method == "POST" || request.httpBody) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        // An empty vector's data() may be null, and a null pointer would make curl ask a read
        // callback for the body.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS,
                         requestBody_.empty() ? "" : reinterpret_cast<const char*>(requestBody_.data()));
    }
}

void Transfer::setHeaders() {
    const Request& request = task_->originalRequest();
    auto add = [this](const std::string& name, const std::string& value) {
        // "Name;" is curl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    };
    for (const auto& [name, value] : request.allHTTPHeaderFields) add(name, value);
    if (request.cachePolicy == CachePolicy::reloadIgnoringLocalCacheData) {
        if (!request.value("Cache-Control")) add("Cache-Control", "no-cache");
        if (!request.value("Pragma")) add("Pragma", "no-cache");
    }
    // No "Expect: 100-continue" round trip before a body.
    if (!request.value("Expect")) headerList_ = curl_slist_append(headerList_, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
}

void Transfer::setAttached(bool attached, Clock::time_point now) {
    attached_ = attached;
    if (attached) {
        // The idle time starts afresh, so time spent waiting for a retry does not count against
        // the new attempt.
        lastActivity_ = now;
        retryAt_.reset();
    }
}

Clock::time_point Transfer::nextDeadline() const {
    // The idle limit counts only while curl has the handle, and the retry time only while it does
    // not. These rules must match hasTimedOut and isDueForRetry: a past deadline reported here
    // that neither acts on would make the network thread poll with 0 ms again and again.
    auto deadline = Clock::time_point::max();
    if (resourceDeadline_) deadline = *resourceDeadline_;
    if (attached_ && idleTimeout_) deadline = std::min(deadline, lastActivity_ + *idleTimeout_);
    if (!attached_ && retryAt_) deadline = std::min(deadline, *retryAt_);
    return deadline;
}

bool Transfer::hasTimedOut(Clock::time_point now) const {
    if (resourceDeadline_ && now >= *resourceDeadline_) return true;
    return attached_ && idleTimeout_ && now >= lastActivity_ + *idleTimeout_;
}

bool Transfer::isDueForRetry(Clock::time_point now) const { return !attached_ && retryAt_ && now >= *retryAt_; }

bool Transfer::scheduleRetryAfter(CURLcode result, Clock::time_point now) {
    if (!task_->session().configuration().waitsForConnectivity) return false;
    if (errorFor(result).recoverability() != Recoverability::connectivity) return false;
    auto next = now + std::chrono::duration_cast<Clock::duration>(connectivityBackoff.pause(retries_ + 1));
    // With the deadline 60 s in, a failure at 58 s and a pause of 5 s give 63 s, so no attempt is
    // made. The true returned keeps the transfer in the map until hasTimedOut holds at 60 s.
    if (resourceDeadline_ && next >= *resourceDeadline_) {
        // No retry fits any more: wait out the resource time-out, which then fails the task.
        retryAt_ = Clock::time_point::max();
        return true;
    }
    retryAt_ = next;
    ++retries_;
    // What a failed attempt left behind, such as the headers of a redirect to a host that was not
    // found, must not mix with the next answer. The byte counts restart because curl's do.
    body_.clear();
    bodyTooLong_ = headerTooLarge_ = headerComplete_ = false;
    headerBytes_ = 0;
    headers_.clear();
    lastDownloaded_ = lastUploaded_ = 0;
    return true;
}

void Transfer::complete(CURLcode result) {
    if (result != CURLE_OK) {
        task_->finish(std::nullopt, std::nullopt, std::make_shared<NetError>(errorFor(result)));
        return;
    }
    std::optional<HttpResponse> response;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // Status codes such as 404 arrive here as successes, with their body, since curl is not told
    // to fail on them. A file has no status, so its task gets a body and no response.
    if (status > 0) {
        char* effective = nullptr;
        curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
        auto finalUrl = effective ? Url::fromString(effective) : std::nullopt;
        response.emplace(static_cast<int>(status), finalUrl.value_or(task_->originalRequest().url),
                         std::move(headers_));
    }
    task_->finish(body_.take(), std::move(response), nullptr);
}

void Transfer::fail(NetError::Code code, std::string detail) {
    task_->finish(std::nullopt, std::nullopt, std::make_shared<NetError>(code, url_, std::move(detail)));
}

NetError Transfer::errorFor(CURLcode result) const {
    // A callback that refused data shows up in curl's result as a mere write error, so the flags
    // it left are read first.
    if (bodyTooLong_) {
        return NetError(NetError::Code::dataLengthExceedsMaximum, url_,
                        "more than " + std::to_string(maximumBodyBytes_) + " bytes");
    }
    // curl reports a single header line past its own limit as running out of memory.
    if (headerTooLarge_ || (result == CURLE_OUT_OF_MEMORY && !headerComplete_)) {
        return NetError(NetError::Code::badServerResponse, url_,
                        "the answer's header is larger than " + std::to_string(maximumHeaderBytes) + " bytes");
    }
    std::string detail = errorText_[0] != '\0' ? std::string(errorText_) : curl_easy_strerror(result);
    return NetError(codeFor(result), url_, trimmed(detail));
}

std::size_t Transfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::size_t bytes = size * count;
    // The subtraction cannot wrap, since refused bytes are never appended and so the held size
    // stays within the limit. With a limit of 100 and 90 held, 10 more bytes pass and 11 are
    // refused.
    if (transfer->maximumBodyBytes_ > 0 && bytes > transfer->maximumBodyBytes_ - transfer->body_.size()) {
        // Taking fewer bytes than offered makes curl end the transfer with a write error.
        transfer->bodyTooLong_ = true;
        return 0;
    }
    transfer->body_.append(data, bytes);
    transfer->lastActivity_ = Clock::now();
    return bytes;
}

std::size_t Transfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    transfer->lastActivity_ = Clock::now();
    bool statusLine = line.substr(0, 5) == "HTTP/";
    if (statusLine) {
        // Each answer of a redirect chain (and each interim answer) starts a new header block.
        transfer->headers_.clear();
        transfer->headerBytes_ = 0;
        transfer->headerComplete_ = false;
    }
    if (!transfer->acceptHeaderBytes(bytes)) return 0;
    bool blockEnds = trimmed(line).empty();
    if (blockEnds) transfer->headerComplete_ = true;
    // Status lines stop here, so a colon in the reason phrase is not taken for a header.
    if (statusLine) return bytes;
    if (blockEnds && transfer->announcesTooLongBody()) {
        // Taking fewer bytes than offered makes curl end the transfer with a write error.
        transfer->bodyTooLong_ = true;
        return 0;
    }
    // Only the first colon splits, so "Date: 10:30" gives the value "10:30".
    if (auto colon = line.find(':'); !blockEnds && colon != std::string_view::npos) {
        transfer->headers_.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    return bytes;
}

bool Transfer::acceptHeaderBytes(std::size_t bytes) {
    // The limit is per header block, so a chain of redirects may exceed it in sum; reaching it
    // exactly is still accepted.
    headerBytes_ += bytes;
    // Taking fewer bytes than offered makes curl end the transfer with a write error.
    if (headerBytes_ > maximumHeaderBytes) headerTooLarge_ = true;
    return !headerTooLarge_;
}

bool Transfer::announcesTooLongBody() const {
    if (maximumBodyBytes_ == 0) return false;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // A redirect's body is never read, and a compressed body's length says nothing of the
    // decoded one, which is what the limit counts.
    if (status >= 300 && status < 400) return false;
    auto encoding = headerValue(headers_, "Content-Encoding");
    if (encoding && !equalsIgnoringAsciiCase(*encoding, "identity")) return false;
    auto length = headerValue(headers_, "Content-Length");
    if (!length) return false;
    char* end = nullptr;
    unsigned long long announced = std::strtoull(length->c_str(), &end, 10);
    // Text after the digits makes the value ignored: with a limit of 100, "250" is too long, but
    // "250x" is passed over and the check is left to onBody. A number too big for the type becomes
    // its largest value.
    return end != length->c_str() && *end == '\0' && announced > maximumBodyBytes_;
}

int Transfer::onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(self);
    // curl calls this about once a second even when nothing moves, so only changed counts are
    // activity. Sent bytes are noticed nowhere else.
    if (downloaded != transfer->lastDownloaded_ || uploaded != transfer->lastUploaded_) {
        transfer->lastDownloaded_ = downloaded;
        transfer->lastUploaded_ = uploaded;
        transfer->lastActivity_ = Clock::now();
    }
    return 0;
}

}  // namespace zuvo::net
