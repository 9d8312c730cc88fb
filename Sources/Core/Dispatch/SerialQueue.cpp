/*
 * Runs posted blocks in order on one worker thread that lives as long as the queue. Posters append
 * to blocks_ under mutex_, and the worker swaps the whole list out and runs it with the lock
 * released, so blocks may post more work. Destruction sets stopping_, and the worker leaves only
 * once it finds the list empty.
 */
#include "Core/Dispatch/SerialQueue.h"

#include <future>
#include <pthread.h>

namespace zuvo::dispatch {

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
    thread_ = std::thread([this] { work(); });
    // Linux limits a thread name to 16 bytes with its terminator, so longer labels are cut to 15.
    pthread_setname_np(thread_.native_handle(), label_.substr(0, 15).c_str());
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SerialQueue::async(std::function<void()> block) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        blocks_.push_back(std::move(block));
        wake = idleWaiting_;
    }
    // Only a sleeping worker needs the (costly) wake-up; a busy one finds the block itself.
    if (wake) wake_.notify_one();
}

bool SerialQueue::isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void SerialQueue::sync(const std::function<void()>& block) {
    if (isCurrent()) {
        block();
        return;
    }
    std::promise<void> done;
    // Capturing by reference works because this call does not return until the block has run.
    async([&] {
        block();
        done.set_value();
    });
    done.get_future().wait();
}

void SerialQueue::work() {
    std::deque<std::function<void()>> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Set under the same mutex that async reads it with, so a post either sees a waiting
            // worker or is seen by the predicate.
            idleWaiting_ = true;
            wake_.wait(lock, [&] { return stopping_ || !blocks_.empty(); });
            idleWaiting_ = false;
            if (blocks_.empty()) return;
            batch.swap(blocks_);
        }
        for (auto& block : batch) block();
        batch.clear();
    }
}

}  // namespace zuvo::dispatch
