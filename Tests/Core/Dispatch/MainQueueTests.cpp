#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/RunLoop.h"
#include "Core/Dispatch/VirtualRunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace zuvo::dispatch {
namespace {

// Each case runs in a child process of its own (the "threadsafe" death-test style re-runs the
// binary), so no loop from another test is installed there.
class MainQueueMisuseTests : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Debug builds stop at the misuse; release builds log it and go on (the child then exits 0).
    static void expectMisuse(const std::function<void()>& misuse, const std::string& message) {
#ifdef NDEBUG
        EXPECT_EXIT(
            {
                misuse();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "zuvo: error: " + message);
#else
        EXPECT_DEATH(misuse(), "zuvo: error: " + message);
#endif
    }
};

const std::string noLoop = "the main queue was used before a main loop was installed";

TEST_F(MainQueueMisuseTests, UsingTheQueueBeforeAnyLoopIsInstalledIsAnError) {
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"async", [] { mainQueue().async([] {}); }},
        {"asyncAfter", [] { mainQueue().asyncAfter(1.0, [] {}); }},
        {"now", [] { (void)mainQueue().now(); }},
        {"async from another thread", [] { std::thread([] { mainQueue().async([] {}); }).join(); }},
    };
    for (const auto& [label, use] : uses) {
        SCOPED_TRACE(label);
        expectMisuse(use, noLoop);
    }
}

TEST_F(MainQueueMisuseTests, WorkPostedWithoutALoopIsNotRunByALaterLoop) {
    // In release builds the child goes on past the logged error: the block must be dropped,
    // not kept for whichever loop comes next.
    expectMisuse(
        [] {
            bool ran = false;
            mainQueue().async([&] { ran = true; });
            auto loop = std::make_shared<VirtualRunLoop>();
            MainQueue::install(loop);
            loop->runUntilIdle();
            if (ran) std::exit(3);
        },
        noLoop);
}

TEST_F(MainQueueMisuseTests, InstallOrAdoptOffTheLoopThreadIsAnError) {
    expectMisuse(
        [] {
            MainQueue::install(std::make_shared<VirtualRunLoop>());
            std::thread([] { MainQueue::installOrAdopt(); }).join();
        },
        "MainQueue::installOrAdopt was called on another thread");
}

class MainQueueTests : public ::testing::Test {
protected:
    void TearDown() override { MainQueue::install(nullptr); }
};

TEST_F(MainQueueTests, QueryingBeforeInstallBindsNothing) {
    EXPECT_FALSE(isMainThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = isMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(MainQueue::loop(), nullptr);

    // A loop belongs to no thread until it is installed or adopted, wherever it was made.
    std::shared_ptr<RunLoop> loop;
    std::thread([&] { loop = std::make_shared<RunLoop>(); }).join();
    EXPECT_FALSE(loop->isLoopThread());
    MainQueue::install(loop);
    EXPECT_TRUE(isMainThread());
    std::thread([&] { elsewhere = isMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST_F(MainQueueTests, InstallOrAdoptInstallsARunLoopOnTheCallingThreadOnce) {
    auto loop = MainQueue::installOrAdopt();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(MainQueue::loop(), loop);
    EXPECT_TRUE(isMainThread());
    EXPECT_EQ(MainQueue::installOrAdopt(), loop);

    bool ranOnMain = false;
    std::thread([&] { mainQueue().async([&] { ranOnMain = isMainThread(); }); }).join();
    auto runLoop = std::dynamic_pointer_cast<RunLoop>(loop);
    ASSERT_NE(runLoop, nullptr);
    EXPECT_TRUE(runLoop->runUntil([&] { return ranOnMain; }, 5.0));
}

TEST_F(MainQueueTests, InstallOrAdoptKeepsTheHostsLoop) {
    auto host = std::make_shared<VirtualRunLoop>();
    MainQueue::install(host);
    EXPECT_EQ(MainQueue::installOrAdopt(), host);
    EXPECT_EQ(MainQueue::loop(), host);
}

TEST_F(MainQueueTests, AfterUninstallLateWorkIsDroppedQuietly) {
    auto loop = std::make_shared<VirtualRunLoop>();
    MainQueue::install(loop);
    MainQueue::install(nullptr);
    ::testing::internal::CaptureStderr();
    bool ran = false;
    std::thread([&] { mainQueue().async([&] { ran = true; }); }).join();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    loop->runUntilIdle();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(isMainThread());
}

}  // namespace
}  // namespace zuvo::dispatch
