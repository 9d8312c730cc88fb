/*
 * Checks the wall-clock run loop behind the main queue: the order of delayed and immediate work,
 * posts from other threads, and work posted while the loop drops an item. The tests post through
 * mainQueue(), which hands work to the installed loop, so a loop has to be installed first and
 * removed afterwards, or the next test would start with it.
 */
#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/RunLoop.h"
#include "Core/Dispatch/VirtualRunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace zuvo::dispatch {
namespace {

class RunLoopTests : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::install(loop); }
    void TearDown() override { MainQueue::install(nullptr); }
    std::shared_ptr<RunLoop> loop = std::make_shared<RunLoop>();
};

TEST(RunLoopInstalledTests, IsTheMainQueuesLoopOnlyWhenThatIsAWallClockLoop) {
    // Holds as long as the tests that install a loop also remove it, as the fixture does in
    // TearDown().
    EXPECT_EQ(RunLoop::installed(), nullptr);
    auto wallClock = std::make_shared<RunLoop>();
    MainQueue::install(wallClock);
    EXPECT_EQ(RunLoop::installed(), wallClock);
    MainQueue::install(std::make_shared<VirtualRunLoop>());
    EXPECT_EQ(RunLoop::installed(), nullptr);
    MainQueue::install(nullptr);
    EXPECT_EQ(RunLoop::installed(), nullptr);
}

TEST_F(RunLoopTests, RunsDelayedWorkOnTheWallClockAndStops) {
    int order = 0;
    int first = 0, second = 0;
    // Posted first but due 0.02 s later, so it takes number 2, and its stop() ends run().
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
    // The block sets done on the thread that also checks the condition, so a plain bool is enough.
    EXPECT_TRUE(loop->runUntil([&] { return done; }, 5.0));
    poster.join();
}

/// Posts to the main queue when it goes.
class PostsWhenReleased {
public:
    explicit PostsWhenReleased(std::shared_ptr<std::promise<void>> ran) : ran_(std::move(ran)) {}
    ~PostsWhenReleased() {
        // The closure copies the pointer, as this object is gone by the time the block runs.
        mainQueue().async([ran = ran_] { ran->set_value(); });
    }

private:
    std::shared_ptr<std::promise<void>> ran_;
};

TEST_F(RunLoopTests, ACancelledItemWhoseReleasePostsWorkLeavesTheLoopRunning) {
    auto ran = std::make_shared<std::promise<void>>();
    std::shared_future<void> posted = ran->get_future().share();
    // A cancelled item keeps its closure, here its owner's last reference, until the loop
    // drops it as it takes the next item.
    mainQueue().asyncAfter(0, [owner = std::make_shared<PostsWhenReleased>(ran)] {})->cancel();
    mainQueue().async([] {});
    auto finished = std::make_shared<std::promise<void>>();
    auto done = finished->get_future();
    // On a thread of its own, so that a stuck loop fails the test instead of hanging it.
    std::thread([loop = loop, finished] {
        loop->adoptCurrentThread();
        // The cancelled item's closure is released during this call, and the destructor then calls
        // async() on the loop that is busy here; a non-recursive lock held across the release
        // would block it for good.
        loop->runPending();
        finished->set_value();
    }).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the loop is stuck";
    // A wait of 0 s merely polls: the block must already have run within that runPending() call.
    EXPECT_EQ(posted.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "the work posted at the release ran";
}

}  // namespace
}  // namespace zuvo::dispatch
