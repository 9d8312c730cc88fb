#pragma once

#include "Core/ZuvoLogger/BoundedRing.h"
#include "Core/ZuvoLogger/LazyText.h"
#include "Core/ZuvoLogger/LogDestination.h"
#include "Core/ZuvoLogger/MessageFormatter.h"

#include <condition_variable>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include "Core/ZuvoLogger/SourceLocation.h"
#include <thread>
#include <vector>

namespace zuvo {

/// The shared logger: it formats every message on its own thread ("ZuvoLogger") and hands it
/// to each registered destination that admits its level. Calls are processed one at a time in
/// the order they were made. Destinations are added and removed in that same order, so a line
/// uses the destinations present when the thread gets to it.
///
/// A caller never waits for that thread: calls go into a bounded lock-free ring of
/// `kQueueCapacity` entries. When the ring is full (the thread is that far behind), a log call
/// is dropped and counted in `droppedMessages()`; adding or removing a destination is never
/// dropped and waits for a free entry instead.
class ZuvoLogger {
public:
    static ZuvoLogger& global();

    void other(LogLevel level, std::shared_ptr<const std::string> module, LazyText message, LazyArgs params,
               const SourceLocation& location);

    void addDestination(LogDestinationPtr destination);
    /// Removes every entry that is the same object, keeping the order of the others.
    void removeDestination(const LogDestinationPtr& destination);

    /// Waits until everything queued so far has been written (tests, and `fatal`).
    void drain();

    /// Log calls dropped so far because the queue was full.
    std::uint64_t droppedMessages() const { return dropped_.load(std::memory_order_relaxed); }

    static constexpr std::size_t kQueueCapacity = 4096;

    ZuvoLogger();
    ~ZuvoLogger();

private:
    struct Job;
    bool tryEnqueue(Job& job);
    void enqueueWaiting(Job job);
    void wakeWriter();
    void work();
    bool runQueued();
    void sleepUntilRung();
    void publishProgress();
    void run(Job& job);
    void write(const Job& job);

    std::unique_ptr<BoundedRing<Job>> jobs_;
    std::atomic<std::uint64_t> finished_{0};
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<bool> sleeping_{false};
    std::atomic<std::uint32_t> bell_{0};
    std::atomic<bool> stopping_{false};
    // Drainers wait on this; only they and the writer (when some drainer waits) take the lock.
    std::mutex drainMutex_;
    std::condition_variable drained_;
    std::atomic<int> drainers_{0};
    std::vector<LogDestinationPtr> destinations_;  // touched on the writer thread only
    std::thread thread_;
};

}  // namespace zuvo
