#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace zuvo::dispatch {
namespace {

class RunLoopTests : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::install(loop); }
    void TearDown() override { MainQueue::install(nullptr); }
    std::shared_ptr<RunLoop> loop = std::make_shared<RunLoop>();
};

TEST_F(RunLoopTests, RunsDelayedWorkOnTheWallClockAndStops) {
    int order = 0;
    int first = 0, second = 0;
    mainQueue().asyncAfter(0.02, [&] { second = ++order; loop->stop(); });
    mainQueue().async([&] { first = ++order; });
    std::thread watchdog([&] { std::this_thread::sleep_for(std::chrono::seconds(10)); loop->stop(); });
    watchdog.detach();
    loop->run();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(RunLoopTests, RunUntilSeesWorkFromOtherThreads) {
    bool done = false;
    std::thread poster([&] { mainQueue().async([&] { done = isMainThread(); }); });
    EXPECT_TRUE(loop->runUntil([&] { return done; }, 5.0));
    poster.join();
}

}  // namespace
}  // namespace zuvo::dispatch
