/*
 * Exercises NotificationCenter from posting to delivery. A post, from whatever thread, queues work
 * on the main queue, and the sinks run when the virtual loop is driven, so tests post first, check
 * that nothing has arrived, and then run the loop. Subscriptions are selected by name and
 * optionally by posting object, and they last as long as their handle is kept and not cancelled.
 * Payloads travel in userInfo as std::any values and are read back by type.
 */
#include "Core/Notifications/NotificationCenter.h"
#include "Core/Notifications/NotificationNames.h"
#include "Support/VirtualTimeTest.h"

#include <atomic>
#include <thread>
#include <vector>

namespace zuvo {
namespace {

class NotificationCenterTests : public test::VirtualTimeTest {
protected:
    // A separate center for each test, so observer counts and deliveries do not mix with those of
    // the shared default center.
    std::shared_ptr<NotificationCenter> center = NotificationCenter::create();
};

TEST_F(NotificationCenterTests, DeliversOnTheMainQueueAfterThePostInPostingOrderByName) {
    std::vector<std::string> received;
    auto began = center->publisher(ApplicationNotification::willResignActive).sink([&](const Notification& n) {
        EXPECT_TRUE(dispatch::isMainThread());
        received.push_back("resign:" + std::any_cast<std::string>(n.userInfo.at("step")));
    });
    auto active = center->publisher(ApplicationNotification::didBecomeActive).sink([&](const Notification& n) {
        received.push_back("active:" + std::any_cast<std::string>(n.userInfo.at("step")));
    });

    center->post(ApplicationNotification::willResignActive, nullptr, {{"step", std::string("1")}});
    // Nobody subscribes to this name, so step 2 is missing from the result while the steps around
    // it keep their posting order.
    center->post(ApplicationNotification::didEnterBackground, nullptr, {{"step", std::string("2")}});
    center->post(ApplicationNotification::didBecomeActive, nullptr, {{"step", std::string("3")}});
    center->post(ApplicationNotification::willResignActive, nullptr, {{"step", std::string("4")}});
    EXPECT_TRUE(received.empty()) << "delivery waits for the main queue";

    runUntilIdle();
    EXPECT_EQ(received, (std::vector<std::string>{"resign:1", "active:3", "resign:4"}));
}

TEST_F(NotificationCenterTests, PostsFromOtherThreadsArriveOnTheMainThread) {
    constexpr int threads = 4, postsPerThread = 50;
    // Atomic because it would be incremented off the main thread in the very case the test is
    // looking for; received can stay a plain int as long as delivery is on the main thread.
    std::atomic<int> offMain{0};
    int received = 0;
    std::vector<std::uint64_t> lastPerThread(threads, 0);
    bool ordered = true;
    auto subscription = center->publisher(AudioSessionInterruption::notification).sink([&](const Notification& n) {
        if (!dispatch::isMainThread()) ++offMain;
        auto thread = *n.unsignedValue("thread");
        auto sequence = *n.unsignedValue("sequence");
        // Sequences start at 1 and the stored values at 0, so a thread's first post passes. A
        // repeated or overtaken post is not greater than the last one and clears the flag. Order
        // between different threads is not checked.
        if (sequence <= lastPerThread[thread]) ordered = false;
        lastPerThread[thread] = sequence;
        ++received;
    });

    std::vector<std::thread> posters;
    for (std::uint64_t t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            for (std::uint64_t i = 1; i <= postsPerThread; ++i)
                center->post(AudioSessionInterruption::notification, nullptr, {{"thread", t}, {"sequence", i}});
        });
    }
    // Runs the loop while the posters are still working, until 4 * 50 = 200 deliveries have
    // arrived.
    EXPECT_TRUE(loop->runUntil([&] { return received == threads * postsPerThread; }, 10.0));
    for (auto& poster : posters) poster.join();
    // Gives a surplus delivery the chance to run, so the exact count below also catches
    // duplicates.
    runUntilIdle();
    EXPECT_EQ(received, threads * postsPerThread);
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_TRUE(ordered) << "each thread's posts keep their order";
}

TEST_F(NotificationCenterTests, ObjectFilterPassesOnlyThatPostersNotifications) {
    auto session = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    int fromSession = 0, fromAnyone = 0;
    auto filtered = center->publisher(AudioSessionInterruption::notification, session).sink([&](const Notification& n) {
        EXPECT_EQ(n.object, session);
        ++fromSession;
    });
    auto unfiltered = center->publisher(AudioSessionInterruption::notification).sink([&](const Notification&) {
        ++fromAnyone;
    });
    // Of these three posts the filtered sink takes just the first. The second carries another
    // object and the third none, yet both reach the unfiltered sink.
    center->post(AudioSessionInterruption::notification, session);
    center->post(AudioSessionInterruption::notification, other);
    center->post(AudioSessionInterruption::notification);
    runUntilIdle();
    EXPECT_EQ(fromSession, 1);
    EXPECT_EQ(fromAnyone, 3);
}

TEST_F(NotificationCenterTests, CancellingDropsQueuedDeliveriesAndUnregisters) {
    int received = 0;
    auto subscription = center->publisher(ApplicationNotification::didEnterBackground).sink([&](const Notification&) {
        ++received;
    });
    EXPECT_EQ(center->observerCount(), 1u);
    center->post(ApplicationNotification::didEnterBackground);
    // The first post is already queued here, so the cancel has to stop that pending delivery as
    // well as remove the observer. The second post then finds no observer.
    subscription.cancel();
    EXPECT_EQ(center->observerCount(), 0u);
    center->post(ApplicationNotification::didEnterBackground);
    runUntilIdle();
    EXPECT_EQ(received, 0) << "a delivery queued before the cancel must not run after it";
}

TEST_F(NotificationCenterTests, ObserverMayCancelAndPostFromItsBlock) {
    std::vector<std::string> received;
    // Declared before the subscription is made so that the block can capture it by reference and
    // cancel its own handle while it runs.
    AnyCancellable once;
    once = center->publisher(ApplicationNotification::willEnterForeground).sink([&](const Notification&) {
        received.push_back("foreground");
        once.cancel();
        center->post(ApplicationNotification::didBecomeActive);
    });
    auto active = center->publisher(ApplicationNotification::didBecomeActive).sink([&](const Notification&) {
        received.push_back("active");
    });
    center->post(ApplicationNotification::willEnterForeground);
    // Both posts are queued before the first delivery runs. That delivery cancels the
    // subscription, so the second one is dropped and "foreground" appears once, followed by the
    // "active" posted from inside the block.
    center->post(ApplicationNotification::willEnterForeground);
    runUntilIdle();
    EXPECT_EQ(received, (std::vector<std::string>{"foreground", "active"}));
}

TEST_F(NotificationCenterTests, InterruptionRoundTripsTypeAndOptionsAsUnsignedValues) {
    std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> seen;
    // Uses the shared default center, not the fixture's own one, and the last check confirms that
    // repeated calls return the same instance.
    auto subscription = NotificationCenter::defaultCenter()
                            ->publisher(AudioSessionInterruption::notification)
                            .sink([&](const Notification& n) {
                                // The type is dereferenced, so a post without it would break this
                                // sink; the options stay optional because the first post leaves
                                // them out.
                                seen.emplace_back(*n.unsignedValue(AudioSessionInterruption::typeKey),
                                                  n.unsignedValue(AudioSessionInterruption::optionsKey));
                            });
    NotificationCenter::defaultCenter()->post(AudioSessionInterruption::notification, nullptr,
                                              {{std::string(AudioSessionInterruption::typeKey),
                                                AudioSessionInterruption::typeBegan}});
    NotificationCenter::defaultCenter()->post(
        AudioSessionInterruption::notification, nullptr,
        {{std::string(AudioSessionInterruption::typeKey), AudioSessionInterruption::typeEnded},
         {std::string(AudioSessionInterruption::optionsKey), AudioSessionInterruption::optionShouldResume}});
    runUntilIdle();
    ASSERT_EQ(seen.size(), 2u);
    // Began is stored as 1 without options; ended is 0 with the resume option 1.
    EXPECT_EQ(seen[0], (std::pair<std::uint64_t, std::optional<std::uint64_t>>{1, std::nullopt}));
    EXPECT_EQ(seen[1], (std::pair<std::uint64_t, std::optional<std::uint64_t>>{0, 1}));
    EXPECT_EQ(NotificationCenter::defaultCenter(), NotificationCenter::defaultCenter());
}

}  // namespace
}  // namespace zuvo
