#pragma once

#include "Platform/Net/HttpResponse.h"
#include "Platform/Net/NetError.h"
#include "Platform/Net/Request.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zuvo::net {

class SessionCore;

/// One transfer of a session. It starts on `resume()`; its completion runs exactly once, on the
/// session's callback queue: after the answer, a failure, `cancel()`, a time-out, or the end of
/// its session. A running task keeps itself alive, so a caller may drop its handle after
/// `resume()` ("fire and forget").
class DataTask : public std::enable_shared_from_this<DataTask> {
public:
    /// `data` is present (possibly empty) with every answer and absent on failure; `response` is
    /// present for every HTTP answer, whatever its status; `error` is set on failure only.
    using Completion = std::function<void(std::optional<std::vector<std::uint8_t>> data,
                                          std::optional<HttpResponse> response,
                                          NetErrorPtr error)>;

    enum class State { suspended, running, completed };

    DataTask(std::shared_ptr<SessionCore> session, Request request, Completion completion);

    DataTask(const DataTask&) = delete;
    DataTask& operator=(const DataTask&) = delete;

    /// Starts a suspended task; does nothing otherwise. Any thread.
    void resume();
    /// Ends a task that has not completed yet with the error `cancelled`. Any thread.
    void cancel();

    State state() const;
    const Request& originalRequest() const { return request_; }
    std::uint64_t taskIdentifier() const { return identifier_; }
    const SessionCore& session() const { return *session_; }

    /// Completes the task unless it already has; the completion is queued on the session's
    /// callback queue. Called by the transfer machinery.
    void finish(std::optional<std::vector<std::uint8_t>> data, std::optional<HttpResponse> response,
                NetErrorPtr error);

private:
    std::shared_ptr<SessionCore> session_;
    const Request request_;
    const std::uint64_t identifier_;

    mutable std::mutex mutex_;
    State state_ = State::suspended;
    Completion completion_;
};

using DataTaskPtr = std::shared_ptr<DataTask>;

}  // namespace zuvo::net
