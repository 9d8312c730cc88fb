#pragma once

#include "Core/ZuvoLogger/LazyText.h"
#include "Core/ZuvoLogger/LogDestination.h"
#include "Core/ZuvoLogger/MessageFormatter.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include "Core/ZuvoLogger/SourceLocation.h"
#include <thread>
#include <vector>

namespace zuvo {

/// The shared logger: it formats every message on its own serial queue ("ZuvoLogger") and
/// hands it to each registered destination that admits its level. Callers never wait; calls
/// are processed one at a time in the order they were made. Destinations are added and
/// removed in that same order, so a line uses the destinations present when the queue gets
/// to it.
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

    ZuvoLogger();
    ~ZuvoLogger();

private:
    struct Job;
    void enqueue(Job job);
    void work();
    void run(Job& job);
    void write(const Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::vector<Job> jobs_;
    std::uint64_t enqueued_ = 0;
    std::uint64_t finished_ = 0;
    bool sleeping_ = false;
    bool stopping_ = false;
    std::vector<LogDestinationPtr> destinations_;  // touched on the queue only
    std::thread thread_;
};

}  // namespace zuvo
