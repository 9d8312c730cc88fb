#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace zuvo::dispatch {

/// A unit of work that can be cancelled before it runs. Shared between the poster
/// (who may cancel it) and the queue (which performs it unless cancelled).
class WorkItem {
public:
    explicit WorkItem(std::function<void()> block);

    static std::shared_ptr<WorkItem> create(std::function<void()> block);

    /// Runs the block unless the item was cancelled. Runs at most once.
    void perform();
    void cancel();
    bool isCancelled() const;

private:
    std::function<void()> block_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> performed_{false};
};

using WorkItemPtr = std::shared_ptr<WorkItem>;

}  // namespace zuvo::dispatch
