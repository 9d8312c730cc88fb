/*
 * Remembers a session's tasks through weak references, so that ending the session can cancel them
 * without having kept them alive.
 */
#include "Platform/Net/SessionCore.h"

#include "Platform/Net/DataTask.h"

#include <algorithm>

namespace zuvo::net {

void SessionCore::track(const std::shared_ptr<DataTask>& task) {
    std::lock_guard lock(mutex_);
    // Each new task first sweeps out those already destroyed or completed, so a long-lived
    // session's list does not keep growing with finished ones.
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const auto& weak) {
                                    auto strong = weak.lock();
                                    return !strong || strong->state() == DataTask::State::completed;
                                }),
                 tasks_.end());
    tasks_.push_back(task);
}

template <class Predicate>
void SessionCore::invalidate(Predicate shouldCancel) {
    std::vector<std::weak_ptr<DataTask>> tasks;
    {
        std::lock_guard lock(mutex_);
        invalidated_ = true;
        // The list is taken under the lock but the tasks are cancelled after it is released, so a
        // cancellation that calls back into this object does not deadlock on mutex_.
        tasks.swap(tasks_);
    }
    for (const auto& weak : tasks) {
        if (auto task = weak.lock(); task && shouldCancel(*task)) task->cancel();
    }
}

void SessionCore::invalidateAndCancel() {
    invalidate([](const DataTask&) { return true; });
}

void SessionCore::finishTasksAndInvalidate() {
    // A task resumed concurrently either started before the mark (and finishes) or sees the
    // mark in `resume` and completes as cancelled.
    invalidate([](const DataTask& task) { return task.state() == DataTask::State::suspended; });
}

bool SessionCore::isInvalidated() const {
    std::lock_guard lock(mutex_);
    return invalidated_;
}

}  // namespace zuvo::net
