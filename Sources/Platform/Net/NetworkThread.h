#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

typedef void CURLM;

namespace zuvo::net {

class DataTask;
class Transfer;

/// The one thread that drives every transfer of every session, through libcurl's multi
/// interface. Other threads hand it work through `start` and `cancel`; everything else happens
/// on the thread itself: deadlines (idle and whole-transfer time-outs), retries while waiting
/// for connectivity, and completing tasks.
class NetworkThread {
public:
    static NetworkThread& instance();
    static bool isCurrentThread();

    void start(std::shared_ptr<DataTask> task);
    void cancel(std::uint64_t taskIdentifier);
    /// Stops the thread (at process exit); later commands cancel their tasks at once.
    void stop();

    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

private:
    using Clock = std::chrono::steady_clock;

    struct Command {
        std::shared_ptr<DataTask> start;
        std::uint64_t cancel = 0;
    };

    NetworkThread();

    void run();
    void apply(Command& command);
    void collectFinished();
    void enforceDeadlines(Clock::time_point now);
    int pollTimeoutMs(Clock::time_point now) const;
    void attach(Transfer& transfer);
    void detach(Transfer& transfer);

    CURLM* multi_;
    std::thread thread_;

    std::mutex mutex_;
    std::deque<Command> commands_;
    bool stopped_ = false;

    // Owned by the network thread alone.
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace zuvo::net
