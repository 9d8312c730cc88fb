#pragma once

#include "Core/ZuvoFoundation/Error.h"
#include "Core/ZuvoFoundation/Result.h"
#include "Core/Url/Url.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zuvo::media {

class LoadingRequest;

/// The part of a loading request that asks for bytes: the delegate answers with `respond`.
class DataRequest {
public:
    /// Appends bytes to the answer. Callable from any thread until the request finishes.
    void respond(const std::vector<std::uint8_t>& data);

private:
    friend class LoadingRequest;
    explicit DataRequest(LoadingRequest& owner) : owner_(owner) {}
    LoadingRequest& owner_;
};

/// One request of the player for a resource in a custom URL scheme, handed to a resource
/// loader's delegate. The delegate answers with data and finishes it, from any thread, at once
/// or later. The player waits (on a thread of its own, never the main queue) until it is
/// finished; a request that is never finished fails when the player's wait times out.
class LoadingRequest : public std::enable_shared_from_this<LoadingRequest> {
public:
    static std::shared_ptr<LoadingRequest> create(Url url, bool withDataRequest = true);

    /// The requested URL.
    const std::optional<Url>& url() const { return url_; }
    /// Absent when the request only asks about the resource, not for its bytes.
    DataRequest* dataRequest() { return dataRequest_ ? &*dataRequest_ : nullptr; }

    void finishLoading();
    void finishLoading(ErrorPtr error);
    bool isFinished() const;
    bool isCancelled() const;

    /// Platform side: stops waiting for the delegate; a later answer is ignored.
    void cancel();
    /// Platform side: waits until the request is finished or `timeout` passes, then returns
    /// the bytes or the error (a time-out is a `resourceLoader` error).
    Result<std::vector<std::uint8_t>, ErrorPtr> wait(std::chrono::milliseconds timeout);
    /// The answer so far, without waiting; absent until finished.
    std::optional<Result<std::vector<std::uint8_t>, ErrorPtr>> result() const;

    explicit LoadingRequest(std::optional<Url> url, bool withDataRequest);

private:
    friend class DataRequest;
    void append(const std::vector<std::uint8_t>& data);
    void finish(ErrorPtr error);

    std::optional<Url> url_;
    std::optional<DataRequest> dataRequest_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<std::uint8_t> bytes_;
    ErrorPtr error_;
    bool isFinished_ = false;
    bool isCancelled_ = false;
};

}  // namespace zuvo::media
