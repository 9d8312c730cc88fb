#pragma once

#include "Core/Dispatch/Queue.h"
#include "Platform/Net/SessionConfiguration.h"

#include <memory>
#include <mutex>
#include <vector>

namespace zuvo::net {

class DataTask;

/// What a session's tasks share with it and outlive it with: the configuration, the callback
/// queue, and the list of tasks to cancel when the session ends.
class SessionCore {
public:
    SessionCore(SessionConfiguration configuration, std::shared_ptr<dispatch::Queue> callbackQueue)
        : configuration_(configuration), callbackQueue_(std::move(callbackQueue)) {}

    const SessionConfiguration& configuration() const { return configuration_; }
    dispatch::Queue& callbackQueue() const { return *callbackQueue_; }

    void track(const std::shared_ptr<DataTask>& task);
    /// Marks the session as ended and cancels every task it made that has not completed.
    void invalidateAndCancel();
    /// Marks the session as ended and cancels the tasks it made that were never resumed; the
    /// running ones go on to their answers.
    void finishTasksAndInvalidate();
    bool isInvalidated() const;

private:
    /// Marks the session as ended and cancels the tasks for which `shouldCancel` holds.
    template <class Predicate>
    void invalidate(Predicate shouldCancel);

    const SessionConfiguration configuration_;
    const std::shared_ptr<dispatch::Queue> callbackQueue_;

    mutable std::mutex mutex_;
    bool invalidated_ = false;
    std::vector<std::weak_ptr<DataTask>> tasks_;
};

}  // namespace zuvo::net
