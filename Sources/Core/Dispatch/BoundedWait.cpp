/*
 * Waits for work on a detached thread; the promise is shared, so a thread finishing after the
 * timeout still has a valid one to set.
 */
#include "Core/Dispatch/BoundedWait.h"

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace zuvo::dispatch {

bool runWithin(double seconds, std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
}

}  // namespace zuvo::dispatch
