/*
 * Checks that runWithin returns true once the work has ended, or false when the time is up,
 * leaving the work running.
 */
#include "Core/Dispatch/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace zuvo::dispatch {
namespace {

TEST(BoundedWaitTests, WorkThatEndsInTimeIsWaitedFor) {
    auto ran = std::make_shared<std::atomic<int>>(0);
    EXPECT_TRUE(runWithin(10, [ran] { ran->store(42); }));
    EXPECT_EQ(ran->load(), 42) << "its effects are visible when the call returns";
}

TEST(BoundedWaitTests, WorkThatHangsIsLeftToItsThreadAfterTheWait) {
    auto release = std::make_shared<std::promise<void>>();
    // The work outlives the call, so it owns copies of its shared state; a shared_future can be
    // copied, a plain future cannot.
    auto released = release->get_future().share();
    auto finished = std::make_shared<std::promise<void>>();
    auto finishedLater = finished->get_future();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(runWithin(0.05, [released, finished] {
        released.wait();
        finished->set_value();
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    // Releasing only after the false result guarantees that the work could not finish within the
    // wait.
    release->set_value();
    EXPECT_EQ(finishedLater.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the work goes on alone and ends once it can";
}

}  // namespace
}  // namespace zuvo::dispatch
