/*
 * Runs a single background thread that moves transfers along with a curl multi handle. Callers on
 * other threads queue start and cancel commands under a mutex and wake the thread; its loop takes
 * the queue, applies it, lets curl work, completes what finished, fails what is late and then
 * sleeps until the next deadline. Transfers sit in a map owned by that thread, so they need no
 * lock. Once stopped, the queue accepts nothing more and the loop drops its transfers.
 */
#include "Platform/Net/NetworkThread.h"

#include "Platform/Net/DataTask.h"
#include "Platform/Net/Transfer.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>

namespace zuvo::net {
namespace {

thread_local bool onNetworkThread = false;

constexpr int longestPollMs = 1000;

/// Stops the network thread during static destruction, before libcurl's and the TLS library's
/// own clean-up can run under a transfer.
struct StopAtExit {
    NetworkThread* thread;
    ~StopAtExit();
};

}  // namespace

NetworkThread& NetworkThread::instance() {
    // Never destroyed, so that sessions ending during static destruction can still call it.
    static NetworkThread* thread = new NetworkThread();
    static StopAtExit stopper{thread};
    return *thread;
}

bool NetworkThread::isCurrentThread() { return onNetworkThread; }

NetworkThread::NetworkThread() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // The thread starts in the constructor's body, after multi_ is set and the members declared
    // after thread_ (the mutex, the queue, the map) exist, because run uses them straight away.
    thread_ = std::thread([this] { run(); });
    pthread_setname_np(thread_.native_handle(), "zuvo.net");
}

void NetworkThread::start(std::shared_ptr<DataTask> task) {
    {
        std::lock_guard lock(mutex_);
        if (!stopped_) {
            commands_.push_back(Command{std::move(task), 0});
            // A wake-up sent while the thread is not polling makes its next poll return at once,
            // so a command queued just after the loop took the queue does not wait out the poll.
            curl_multi_wakeup(multi_);
            return;
        }
    }
    task->finish(std::nullopt, std::nullopt,
                 std::make_shared<NetError>(NetError::Code::cancelled,
                                            task->originalRequest().url.absoluteString()));
}

void NetworkThread::cancel(std::uint64_t taskIdentifier) {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    commands_.push_back(Command{nullptr, taskIdentifier});
    curl_multi_wakeup(multi_);
}

void NetworkThread::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
        curl_multi_wakeup(multi_);
    }
    // The join happens outside the lock, since run must take mutex_ once more to see stopped_.
    if (thread_.joinable()) thread_.join();
}

StopAtExit::~StopAtExit() { thread->stop(); }

void NetworkThread::run() {
    onNetworkThread = true;
    for (;;) {
        std::deque<Command> commands;
        {
            std::lock_guard lock(mutex_);
            if (stopped_) break;
            commands.swap(commands_);
        }
        for (auto& command : commands) apply(command);

        int running = 0;
        curl_multi_perform(multi_, &running);
        collectFinished();
        auto now = Clock::now();
        enforceDeadlines(now);
        curl_multi_poll(multi_, nullptr, 0, pollTimeoutMs(now), nullptr);
    }
    // Process exit: drop every transfer without completing it.
    for (auto& [identifier, transfer] : transfers_) detach(*transfer);
    transfers_.clear();
}

void NetworkThread::apply(Command& command) {
    if (command.cancel != 0) {
        auto found = transfers_.find(command.cancel);
        if (found == transfers_.end()) return;
        // The handle must leave the multi handle before erasing destroys the Transfer, which
        // cleans the handle up.
        detach(*found->second);
        transfers_.erase(found);
        return;
    }
    auto& task = command.start;
    if (task->state() == DataTask::State::completed) return;
    auto transfer = std::make_unique<Transfer>(task, Clock::now());
    if (auto error = transfer->configure()) {
        task->finish(std::nullopt, std::nullopt, std::make_shared<NetError>(*error));
        return;
    }
    attach(*transfer);
    transfers_.emplace(task->taskIdentifier(), std::move(transfer));
}

void NetworkThread::collectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // The result is copied out first, because removing the handle from the multi handle, as
        // detach does, invalidates the message.
        CURLcode result = message->data.result;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        if (!transfer) continue;
        detach(*transfer);
        // A transfer that will be retried stays in the map, detached, until enforceDeadlines
        // attaches it again or its time runs out.
        if (transfer->scheduleRetryAfter(result, Clock::now())) continue;
        std::uint64_t identifier = transfer->task().taskIdentifier();
        transfer->complete(result);
        transfers_.erase(identifier);
    }
}

void NetworkThread::enforceDeadlines(Clock::time_point now) {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& transfer = *it->second;
        if (transfer.task().state() == DataTask::State::completed) {
            // Cancelled by its owner; the cancel command removes it, or this does.
            detach(transfer);
            it = transfers_.erase(it);
        } else if (transfer.hasTimedOut(now)) {
            detach(transfer);
            transfer.fail(NetError::Code::timedOut);
            it = transfers_.erase(it);
        } else {
            if (transfer.isDueForRetry(now)) attach(transfer);
            ++it;
        }
    }
}

int NetworkThread::pollTimeoutMs(Clock::time_point now) const {
    long curlTimeout = -1;
    curl_multi_timeout(multi_, &curlTimeout);
    long timeout = curlTimeout < 0 ? longestPollMs : std::min<long>(curlTimeout, longestPollMs);
    for (const auto& [identifier, transfer] : transfers_) {
        auto deadline = transfer->nextDeadline();
        if (deadline == Clock::time_point::max()) continue;
        // Rounded up, so the poll does not end just before the deadline: 250.3 ms left becomes
        // 251. Rounding down would turn the last 0.3 ms into polls of 0 ms that spin until it
        // passes. A deadline already past gives 0.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        timeout = std::min<long>(timeout, std::max<long>(left, 0));
    }
    return static_cast<int>(timeout);
}

void NetworkThread::attach(Transfer& transfer) {
    if (transfer.isAttached()) return;
    curl_multi_add_handle(multi_, transfer.easy());
    transfer.setAttached(true, Clock::now());
}

void NetworkThread::detach(Transfer& transfer) {
    if (!transfer.isAttached()) return;
    curl_multi_remove_handle(multi_, transfer.easy());
    transfer.setAttached(false, Clock::now());
}

}  // namespace zuvo::net
