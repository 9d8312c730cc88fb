/*
 * Takes one request from suspended through running to completed and delivers its outcome at most
 * once. resume hands the task to the network thread, while cancellation and an invalidated session
 * go straight to finish, which changes the state under the mutex and posts the completion to the
 * session's callback queue.
 */
#include "Platform/Net/DataTask.h"

#include "Platform/Net/NetworkThread.h"
#include "Platform/Net/SessionCore.h"

#include <atomic>

namespace zuvo::net {
namespace {

// Identifiers start at 1 and stay distinct when tasks are created on several threads.
std::uint64_t nextIdentifier() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace

DataTask::DataTask(std::shared_ptr<SessionCore> session, Request request, Completion completion)
    : session_(std::move(session)),
      request_(std::move(request)),
      identifier_(nextIdentifier()),
      completion_(std::move(completion)) {}

void DataTask::resume() {
    {
        std::lock_guard lock(mutex_);
        // A repeated resume, or one after cancel, does nothing.
        if (state_ != State::suspended) return;
        state_ = State::running;
    }
    if (session_->isInvalidated()) {
        finish(std::nullopt, std::nullopt,
               std::make_shared<NetError>(NetError::Code::cancelled, request_.url.absoluteString()));
        return;
    }
    NetworkThread::instance().start(shared_from_this());
}

void DataTask::cancel() {
    bool wasRunning;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::completed) return;
        wasRunning = state_ == State::running;
    }
    // Finishing before the network thread is told means that a result arriving later is dropped.
    // The lock is released first because finish takes it.
    finish(std::nullopt, std::nullopt,
           std::make_shared<NetError>(NetError::Code::cancelled, request_.url.absoluteString()));
    // A task still suspended was never handed to the network thread.
    if (wasRunning) NetworkThread::instance().cancel(identifier_);
}

DataTask::State DataTask::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void DataTask::finish(std::optional<std::vector<std::uint8_t>> data,
                      std::optional<HttpResponse> response, NetErrorPtr error) {
    Completion completion;
    {
        std::lock_guard lock(mutex_);
        // The first caller wins, so a race between a result and cancel yields one completion.
        if (state_ == State::completed) return;
        state_ = State::completed;
        // Moved out so that the task no longer holds whatever the completion captured.
        completion = std::move(completion_);
        completion_ = nullptr;
    }
    if (!completion) return;
    // The block holds the completion and the results only: the queue must never end up owning
    // itself through a task.
    session_->callbackQueue().async(
        [completion = std::move(completion), data = std::move(data), response = std::move(response),
         error = std::move(error)]() mutable {
            completion(std::move(data), std::move(response), std::move(error));
        });
}

}  // namespace zuvo::net
