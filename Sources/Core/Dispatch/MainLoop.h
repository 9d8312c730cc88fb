#pragma once

#include "Core/Dispatch/WorkItem.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace zuvo::dispatch {

/// The loop that runs the main queue's work. Work may be posted from any thread; it runs
/// on the thread that drives the loop, in due-time order (posting order among equal times).
/// Two implementations: `RunLoop` (wall clock, driven by the host) and `VirtualRunLoop`
/// (test clock, stepped by hand).
class MainLoop {
public:
    virtual ~MainLoop() = default;

    /// Seconds on this loop's clock.
    virtual double now() const = 0;

    /// Runs `item` once `delaySeconds` have passed on this loop's clock (0: as soon as possible).
    void post(WorkItemPtr item, double delaySeconds = 0);

    /// True on the thread that drives the loop; false everywhere while no thread was given.
    bool isLoopThread() const;

    /// Makes the calling thread the one that drives the loop. A loop has no thread until this
    /// is called (`MainQueue::install` calls it), so that it never belongs by accident to the
    /// thread that happened to construct it.
    void adoptCurrentThread();

protected:
    MainLoop();

    struct Entry {
        double due;
        std::uint64_t sequence;
        WorkItemPtr item;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    /// Removes and returns the earliest entry due at or before `time`, if any.
    bool popDue(double time, Entry& out);
    /// Due time of the earliest entry, or a negative number when there is none.
    double earliestDue() const;
    /// The same, read with `mutex_` held by the caller.
    double earliestDueLocked() const { return entries_.empty() ? -1 : entries_.top().due; }
    /// How many items were ever posted, read with `mutex_` held: a change means a new post.
    std::uint64_t postedLocked() const { return nextSequence_; }
    bool hasWork() const;
    /// Runs every item due at or before `time`, including items they post for then.
    std::size_t runDue(double time);

    mutable std::mutex mutex_;
    std::condition_variable wake_;

private:
    std::priority_queue<Entry, std::vector<Entry>, Later> entries_;
    std::uint64_t nextSequence_ = 0;
    std::thread::id loopThread_;  // no thread until adopted
};

}  // namespace zuvo::dispatch
