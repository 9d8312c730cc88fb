#pragma once

#include "Core/Dispatch/Queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace zuvo::dispatch {

/// A queue with a worker thread of its own that runs blocks one at a time, in order.
/// Destroying it runs what was already queued, then joins the thread.
class SerialQueue final : public Queue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue() override;

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> block) override;
    bool isCurrent() const override;

    /// Runs `block` on the queue and waits for it (runs it inline when called from the queue).
    void sync(const std::function<void()>& block);

    const std::string& label() const { return label_; }

private:
    void work();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> blocks_;
    bool idleWaiting_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace zuvo::dispatch
