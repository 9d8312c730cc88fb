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

ZuvoLogger::ZuvoLogger() : jobs_(std::make_unique<BoundedRing<Job>>(kQueueCapacity)) {
    thread_ = std::thread([this] { work(); });
    pthread_setname_np(thread_.native_handle(), "ZuvoLogger");
}

ZuvoLogger::~ZuvoLogger() {
    stopping_.store(true);
    bell_.fetch_add(1);
    bell_.notify_one();
    thread_.join();
}

void ZuvoLogger::other(LogLevel level, std::shared_ptr<const std::string> module, LazyText message, LazyArgs params,
                       const SourceLocation& location) {
    Job job;
    job.record = MessageFormatter{level, std::move(module), location.file, location.line,
                                  location.function, std::chrono::system_clock::now()};
    job.message = std::move(message);
    job.params = std::move(params);
    if (!tryEnqueue(job)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void ZuvoLogger::addDestination(LogDestinationPtr destination) {
    Job job;
    job.kind = Job::Kind::add;
    job.destination = std::move(destination);
    enqueueWaiting(std::move(job));
}

void ZuvoLogger::removeDestination(const LogDestinationPtr& destination) {
    Job job;
    job.kind = Job::Kind::remove;
    job.destination = destination;
    enqueueWaiting(std::move(job));
}

void ZuvoLogger::drain() {
    if (std::this_thread::get_id() == thread_.get_id()) return;
    const std::uint64_t target = jobs_->claimed();
    drainers_.fetch_add(1);
    {
        std::unique_lock lock(drainMutex_);
        drained_.wait(lock, [&] { return finished_.load() >= target; });
    }
    drainers_.fetch_sub(1);
}

bool ZuvoLogger::tryEnqueue(Job& job) {
    if (!jobs_->tryPush(job)) return false;
    wakeWriter();
    return true;
}

// Destination changes must not be lost, so they wait for a free entry (the writer frees one
// with every job it takes).
void ZuvoLogger::enqueueWaiting(Job job) {
    while (!tryEnqueue(job)) std::this_thread::yield();
}

// The fence orders the push before the look at `sleeping_`, as the writer orders its store of
// `sleeping_` before its last look at the queue: one of the two sees the other.
void ZuvoLogger::wakeWriter() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!sleeping_.load(std::memory_order_relaxed) || !sleeping_.exchange(false)) return;
    bell_.fetch_add(1, std::memory_order_release);
    bell_.notify_one();
}

void ZuvoLogger::work() {
    for (;;) {
        if (runQueued()) continue;
        for (auto& destination : destinations_) destination->flush();
        if (stopping_.load() && jobs_->claimed() == finished_.load()) return;
        sleepUntilRung();
    }
}

// Runs what is queued, in chunks, telling drainers after each; false when nothing was queued.
bool ZuvoLogger::runQueued() {
    constexpr int kChunk = 256;
    int ran = 0;
    while (ran < kChunk && jobs_->tryPop([this](Job& job) { run(job); })) ++ran;
    if (ran == 0) return false;
    finished_.fetch_add(static_cast<std::uint64_t>(ran));
    publishProgress();
    return true;
}

void ZuvoLogger::publishProgress() {
    if (drainers_.load() == 0) return;
    { std::lock_guard lock(drainMutex_); }
    drained_.notify_all();
}

void ZuvoLogger::sleepUntilRung() {
    const std::uint32_t ticket = bell_.load(std::memory_order_acquire);
    sleeping_.store(true);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!jobs_->hasReady() && !stopping_.load()) bell_.wait(ticket, std::memory_order_acquire);
    sleeping_.store(false);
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
    // The message and its arguments are built once, and only when some destination takes them;
    // they go as soon as the last one has its text, and each line is made in its text's buffer,
    // so that a message of many megabytes is held about twice at most.
    std::optional<std::pair<std::string, std::vector<std::string>>> built;
    const auto admitted = [&](const LogDestinationPtr& d) { return admits(d->limitOutputLevel(), job.record.level); };
    const auto last = std::find_if(destinations_.rbegin(), destinations_.rend(), admitted);
    for (auto it = destinations_.begin(); it != destinations_.end(); ++it) {
        const auto& destination = *it;
        if (!admitted(destination)) continue;
        if (!built) built.emplace(job.message.evaluate(), job.params.evaluate());
        std::string text = destination->localize(built->first, built->second);
        if (it == std::prev(last.base())) built.reset();
        destination->process(job.record.format(destination->format(), std::move(text)), job.record.level);
    }
}

}  // namespace zuvo
