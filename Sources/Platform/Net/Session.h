#pragma once

#include "Core/Dispatch/Queue.h"
#include "Platform/Net/DataTask.h"
#include "Platform/Net/Request.h"
#include "Platform/Net/SessionConfiguration.h"

#include <memory>

namespace zuvo::net {

/// What the end of a session (its destruction, or the call of the same name) does to its tasks.
enum class SessionEnding {
    /// Cancels every task that has not completed; their completions run with `cancelled`.
    invalidateAndCancel,
    /// Lets the running tasks finish and deliver their answers, and cancels the ones never
    /// resumed. For fire-and-forget requests (statistics beacons) whose owner may go first.
    finishTasksAndInvalidate,
};

/// Makes data tasks that share a configuration and a callback queue. Completions run on that
/// queue: by default a serial queue of the session's own, so never on the main thread unless
/// the main queue is passed. Destroying a session ends it as its `SessionEnding` says: by
/// default its unfinished tasks are cancelled (their completions still run, with the error
/// `cancelled`). A completion that holds the session keeps it, and so its request, alive until
/// the answer is in. Once ended, a session's tasks complete as `cancelled` when resumed.
///
/// All sessions share one network thread, which drives every transfer through libcurl's multi
/// interface. Only http and https (and file for a first request) are fetched; redirects are
/// followed within http and https; TLS peers and host names are verified.
class Session {
public:
    /// The process-wide session with the default configuration; it lives as long as the process.
    static std::shared_ptr<Session> shared();
    static std::shared_ptr<Session> create(
        SessionConfiguration configuration = SessionConfiguration::defaultConfiguration(),
        std::shared_ptr<dispatch::Queue> callbackQueue = nullptr,
        SessionEnding ending = SessionEnding::invalidateAndCancel);
    /// Ends the session as its `SessionEnding` says.
    ~Session();

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// A suspended task for `request`; `completion` may be empty for requests whose answer
    /// does not matter.
    DataTaskPtr dataTask(Request request, DataTask::Completion completion = {});
    /// A GET of `url` with the default cache policy and a time-out of 60 seconds.
    DataTaskPtr dataTask(const Url& url, DataTask::Completion completion = {});

    const SessionConfiguration& configuration() const;
    dispatch::Queue& callbackQueue() const;

    /// Cancels every task of the session; tasks made afterwards complete as cancelled when
    /// resumed. Does nothing on the shared session. Any thread.
    void invalidateAndCancel();
    /// Lets the running tasks finish, cancels the suspended ones; tasks resumed afterwards
    /// complete as cancelled. Does nothing on the shared session. Any thread.
    void finishTasksAndInvalidate();

private:
    Session(std::shared_ptr<SessionCore> core, bool isShared, SessionEnding ending);

    std::shared_ptr<SessionCore> core_;
    bool isShared_;
    SessionEnding ending_;
};

/// The main queue as a session's callback queue (not owned).
std::shared_ptr<dispatch::Queue> mainCallbackQueue();

}  // namespace zuvo::net
