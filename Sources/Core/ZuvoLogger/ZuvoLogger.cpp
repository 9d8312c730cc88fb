/*
 * Moves logging work off the calling thread. Callers wrap a message or a change of destinations in
 * a Job and append it to jobs_ under mutex_; the worker thread swaps the whole vector out and runs
 * the jobs with the lock released. Since destinations_ is touched only by the worker, it needs no
 * lock. The counters enqueued_ and finished_ let drain wait for a given point in the queue.
 */
#include "Core/ZuvoLogger/ZuvoLogger.h"

#include <algorithm>
#include <optional>
#include <pthread.h>

namespace zuvo {

// One entry of the queue. A message uses record, message and params; add and remove use only
// destination.
struct ZuvoLogger::Job {
    enum class Kind { message, add, remove };
    Kind kind = Kind::message;
    MessageFormatter record;
    LazyText message{""};
    LazyArgs params;
    LogDestinationPtr destination;
};

ZuvoLogger& ZuvoLogger::global() {
    // Never destroyed: lines logged from static destructors still have a logger.
    static ZuvoLogger* logger = new ZuvoLogger();
    return *logger;
}

ZuvoLogger::ZuvoLogger() {
    thread_ = std::thread([this] { work(); });
    // Linux limits a thread name to 15 characters; this one has 10.
    pthread_setname_np(thread_.native_handle(), "ZuvoLogger");
}

ZuvoLogger::~ZuvoLogger() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // starting to wait.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ZuvoLogger::other(LogLevel level, std::shared_ptr<const std::string> module, LazyText message, LazyArgs params,
                       const SourceLocation& location) {
    Job job;
    // The time is taken on the caller's thread, so the line shows when the call was made, not when
    // it was written. File and function are kept as bare pointers and must outlive the job.
    job.record = MessageFormatter{level, std::move(module), location.file, location.line,
                                  location.function, std::chrono::system_clock::now()};
    job.message = std::move(message);
    job.params = std::move(params);
    enqueue(std::move(job));
}

void ZuvoLogger::addDestination(LogDestinationPtr destination) {
    Job job;
    job.kind = Job::Kind::add;
    job.destination = std::move(destination);
    enqueue(std::move(job));
}

void ZuvoLogger::removeDestination(const LogDestinationPtr& destination) {
    Job job;
    job.kind = Job::Kind::remove;
    job.destination = destination;
    enqueue(std::move(job));
}

void ZuvoLogger::drain() {
    std::unique_lock lock(mutex_);
    // On the worker thread the wait would be for the very job that is calling, and would never
    // end.
    if (std::this_thread::get_id() == thread_.get_id()) return;
    // Jobs queued after this point do not prolong the wait.
    std::uint64_t target = enqueued_;
    drained_.wait(lock, [&] { return finished_ >= target; });
}

void ZuvoLogger::enqueue(Job job) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++enqueued_;
        // Reading and clearing the flag in one locked step means that, of several callers, only
        // the first sends the wake-up.
        wake = sleeping_;
        sleeping_ = false;
    }
    // A busy queue finds new jobs by itself; only a sleeping one needs the wake-up.
    if (wake) wake_.notify_one();
}

void ZuvoLogger::work() {
    std::vector<Job> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Counts the batch run in the previous round; in the first round it is empty and adds
            // 0.
            finished_ += batch.size();
            batch.clear();
            drained_.notify_all();
            if (jobs_.empty()) {
                // Flushing may be slow, so callers can go on queueing meanwhile; the loop below
                // therefore tests jobs_ again.
                lock.unlock();
                for (auto& destination : destinations_) destination->flush();
                lock.lock();
            }
            while (jobs_.empty() && !stopping_) {
                sleeping_ = true;
                wake_.wait(lock);
            }
            // Reached with an empty queue only when stopping, so jobs queued before the destructor
            // are still run.
            if (jobs_.empty()) return;
            batch.swap(jobs_);
        }
        for (auto& job : batch) run(job);
    }
}

void ZuvoLogger::run(Job& job) {
    switch (job.kind) {
        case Job::Kind::add:
            destinations_.push_back(job.destination);
            return;
        case Job::Kind::remove:
            std::erase(destinations_, job.destination);
            return;
        case Job::Kind::message:
            break;
    }
    write(job);
}

void ZuvoLogger::write(const Job& job) {
    // The message and its arguments are built once, and only when some destination takes them.
    std::optional<std::pair<std::string, std::vector<std::string>>> built;
    for (auto& destination : destinations_) {
        if (!admits(destination->limitOutputLevel(), job.record.level)) continue;
        // Evaluation happens on the worker thread, so whatever the lazy text refers to must still
        // be valid then.
        if (!built) built.emplace(job.message.evaluate(), job.params.evaluate());
        std::string text = destination->localize(built->first, built->second);
        destination->process(job.record.format(destination->format(), text), job.record.level);
    }
}

}  // namespace zuvo
