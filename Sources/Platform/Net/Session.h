#pragma once

#include "Core/Dispatch/Queue.h"
#include "Platform/Net/DataTask.h"
#include "Platform/Net/Request.h"
#include "Platform/Net/SessionConfiguration.h"

#include <memory>

namespace zuvo::net {

/// Makes data tasks that share a configuration and a callback queue. Completions run on that
/// queue: by default a serial queue of the session's own, so never on the main thread unless
/// the main queue is passed. Destroying a session cancels the tasks it made; their completions
/// still run, with the error `cancelled`. A completion that holds the session keeps it, and so
/// its request, alive until the answer is in.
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
        std::shared_ptr<dispatch::Queue> callbackQueue = nullptr);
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
    /// resumed. Does nothing on the shared session.
    void invalidateAndCancel();

private:
    Session(std::shared_ptr<SessionCore> core, bool isShared);

    std::shared_ptr<SessionCore> core_;
    bool isShared_;
};

/// The main queue as a session's callback queue (not owned).
std::shared_ptr<dispatch::Queue> mainCallbackQueue();

}  // namespace zuvo::net
