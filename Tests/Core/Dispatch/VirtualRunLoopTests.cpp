/*
 * Drives the main queue and RepeatingTimer on a virtual clock, so time passes when a test calls
 * advance() and not by waiting. Blocks are posted or delayed first, then runUntilIdle(), advance()
 * or runUntil() executes them on the test's thread. The last two tests use real threads to check
 * which thread counts as main.
 */
#include "Core/Dispatch/RepeatingTimer.h"
#include "Support/VirtualTimeTest.h"

#include <limits>
#include <string>
#include <vector>

namespace zuvo::dispatch {
namespace {

class VirtualRunLoopTests : public test::VirtualTimeTest {};

TEST_F(VirtualRunLoopTests, PostedWorkRunsOnlyWhenTheLoopRunsAndInOrder) {
    std::vector<int> order;
    mainQueue().async([&] { order.push_back(1); });
    mainQueue().async([&] {
        order.push_back(2);
        // Posted while 2 is running, this goes behind 3, which is already queued, so the order is
        // 1, 2, 3, 4.
        mainQueue().async([&] { order.push_back(4); });
    });
    mainQueue().async([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(VirtualRunLoopTests, DelayedWorkRunsAtItsDueTimeInTimeOrder) {
    std::vector<std::pair<std::string, double>> runs;
    mainQueue().asyncAfter(2.5, [&] { runs.emplace_back("late", now()); });
    mainQueue().asyncAfter(1.0, [&] {
        runs.emplace_back("early", now());
        mainQueue().asyncAfter(0.5, [&] { runs.emplace_back("chained", now()); });
    });
    advance(0.9);
    EXPECT_TRUE(runs.empty());
    // Moves the clock from 0.9 to 2.9. The block due at 1.0 posts another for 1.0 + 0.5 = 1.5,
    // which still runs inside this same advance, ahead of the one due at 2.5.
    advance(2.0);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (std::pair<std::string, double>{"early", 1.0}));
    EXPECT_EQ(runs[1], (std::pair<std::string, double>{"chained", 1.5}));
    EXPECT_EQ(runs[2], (std::pair<std::string, double>{"late", 2.5}));
    EXPECT_DOUBLE_EQ(now(), 2.9);
}

TEST_F(VirtualRunLoopTests, CancelledWorkItemNeverRuns) {
    bool ran = false;
    auto item = mainQueue().asyncAfter(1.0, [&] { ran = true; });
    item->cancel();
    advance(5);
    EXPECT_FALSE(ran);
}

TEST_F(VirtualRunLoopTests, RepeatingTimerIntervalsTooShortToAdvanceTheClockBecomeAMillisecond) {
    advance(1000);  // at 1000 s, 1e-300 added to the fire time changes nothing
    const double intervals[] = {0, -1, std::numeric_limits<double>::quiet_NaN(), 1e-300, 1e-9};
    for (double interval : intervals) {
        SCOPED_TRACE(interval);
        int ticks = 0;
        auto timer = RepeatingTimer::schedule(interval, [&] { ++ticks; });
        EXPECT_EQ(timer->interval(), 0.001);
        // Room for ten ticks of 0.001 s plus half an interval, so rounding near 1000 s can neither
        // add nor lose a tick.
        advance(0.0105);
        EXPECT_EQ(ticks, 10);
        timer->cancel();
    }
}

TEST_F(VirtualRunLoopTests, RepeatingTimerTicksEveryIntervalUntilCancelled) {
    std::vector<double> ticks;
    auto timer = RepeatingTimer::schedule(1.0, [&] { ticks.push_back(now()); });
    advance(3.5);
    EXPECT_EQ(ticks, (std::vector<double>{1.0, 2.0, 3.0}));
    timer->cancel();
    advance(3);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(VirtualRunLoopTests, DestroyingTheTimerStopsIt) {
    int ticks = 0;
    auto timer = RepeatingTimer::schedule(0.5, [&] { ++ticks; });
    // Ticks fall at 0.5 and 1.0; the one due exactly at the end of the advance counts, which gives
    // the 2 expected below.
    advance(1.0);
    timer.reset();
    advance(2.0);
    EXPECT_EQ(ticks, 2);
}

TEST_F(VirtualRunLoopTests, MainThreadIsTheThreadThatDrivesTheLoop) {
    EXPECT_TRUE(isMainThread());
    bool otherIsMain = true;
    std::thread([&] { otherIsMain = isMainThread(); }).join();
    EXPECT_FALSE(otherIsMain);
}

TEST_F(VirtualRunLoopTests, WorkPostedFromAnotherThreadRunsOnTheLoopThread) {
    bool ranOnMain = false;
    bool done = false;
    std::thread poster([&] { mainQueue().async([&] { ranOnMain = isMainThread(); done = true; }); });
    // The block writes both flags on the thread that also evaluates this condition, so plain bools
    // are enough. The limit turns a lost post into a failure.
    EXPECT_TRUE(loop->runUntil([&] { return done; }, 5.0));
    poster.join();
    EXPECT_TRUE(ranOnMain);
}

}  // namespace
}  // namespace zuvo::dispatch
