/*
 * Drives the stream operators with values pushed by hand through subjects, promises and a timer,
 * and compares what the subscribers collected. Each test keeps its results in local vectors that
 * the sinks capture by reference. Plain subjects deliver inside send, so their tests check at
 * once. Operators that use the main queue or a deadline deliver nothing until the test calls
 * runUntilIdle or advance, which move the fixture's virtual time.
 */
#include "Core/ZuvoFoundation/Combine/CombineLatest.h"
#include "Core/ZuvoFoundation/Combine/EventSubject.h"
#include "Core/ZuvoFoundation/Combine/Future.h"
#include "Core/ZuvoFoundation/Combine/SwitchToLatest.h"
#include "Core/ZuvoFoundation/Combine/Timeout.h"
#include "Core/ZuvoFoundation/Combine/TimerPublisher.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Core/ZuvoFoundation/Result.h"
#include "Support/VirtualTimeTest.h"

#include <string>
#include <tuple>
#include <vector>

namespace zuvo {
namespace {

class StreamOperatorTests : public test::VirtualTimeTest {};

TEST_F(StreamOperatorTests, RemoveDuplicatesDropsOnlyConsecutiveRepeats) {
    EventSubject<int> events;
    std::vector<int> seen;
    auto handle = events.wrappedValue().removeDuplicates().sink([&](int v) { seen.push_back(v); });
    // The second run of 1 passes because a value is compared with the one just before it, not with
    // all earlier ones.
    for (int v : {1, 1, 2, 2, 1, 3, 3}) events.send(v);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 3}));
}

TEST_F(StreamOperatorTests, ReceiveOnMainDefersDeliveryAndStopsAfterCancel) {
    ValueSubject<int> subject(1);
    std::vector<int> seen;
    auto handle = subject.wrappedValue().receiveOn(dispatch::mainQueue()).sink([&](int v) { seen.push_back(v); });
    subject.send(2);
    // Both the current value 1, handed out at subscription, and the 2 are still waiting in the
    // main queue, which has not run yet.
    EXPECT_TRUE(seen.empty());
    runUntilIdle();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // The 3 is sent while the subscription is live, so its delivery is already pending when cancel
    // comes. Cancelling has to stop queued deliveries too, not just later sends.
    subject.send(3);
    handle.cancel();
    runUntilIdle();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(StreamOperatorTests, CombineLatestWaitsForEveryInputThenFollowsEachChange) {
    ValueSubject<int> number(1);
    EventSubject<std::string> text;
    std::vector<std::tuple<int, std::string>> seen;
    auto handle = combineLatest<int, std::string>(number.wrappedValue(), text.wrappedValue())
                      .sink([&](const std::tuple<int, std::string>& v) { seen.push_back(v); });
    // The number has a value from the start, but the text has none before its first send, so there
    // is no complete pair yet.
    EXPECT_TRUE(seen.empty());
    text.send("a");
    // A change on one side is paired with the last value of the other: 2 goes out with the earlier
    // "a", and "b" then goes out with 2.
    number.send(2);
    text.send("b");
    EXPECT_EQ(seen, (std::vector<std::tuple<int, std::string>>{{1, "a"}, {2, "a"}, {2, "b"}}));
}

TEST_F(StreamOperatorTests, SwitchToLatestListensOnlyToTheNewestInnerPublisher) {
    EventSubject<int> first, second;
    EventSubject<AnyPublisher<int>> outer;
    std::vector<int> seen;
    auto handle = switchToLatest(outer.wrappedValue().eraseToAnyPublisher()).sink([&](int v) { seen.push_back(v); });
    outer.send(first.wrappedValue());
    first.send(1);
    outer.send(second.wrappedValue());
    // Sending the second publisher replaced the subscription to the first, so this 2 reaches
    // nobody.
    first.send(2);
    second.send(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST_F(StreamOperatorTests, ShareSubscribesUpstreamOnceForAllSubscribers) {
    int upstreamSubscriptions = 0;
    EventSubject<int> source;
    // This closure runs once for each subscription that reaches the upstream, which makes the
    // counter a direct measure of sharing.
    AnyPublisher<int> counted([&](Subscriber<int> s) {
        ++upstreamSubscriptions;
        return source.subscribe(std::move(s));
    });
    auto shared = counted.share();
    std::vector<int> a, b;
    auto ha = shared.sink([&](int v) { a.push_back(v); });
    auto hb = shared.sink([&](int v) { b.push_back(v); });
    source.send(1);
    EXPECT_EQ(upstreamSubscriptions, 1);
    EXPECT_EQ(a, std::vector<int>{1});
    EXPECT_EQ(b, std::vector<int>{1});
    ha.cancel();
    hb.cancel();
    // With both earlier subscribers gone, the share has dropped its upstream subscription, so a
    // new subscriber starts another and the count goes from 1 to 2.
    auto hc = shared.sink([](int) {});
    EXPECT_EQ(upstreamSubscriptions, 2);
}

TEST_F(StreamOperatorTests, ASubscriptionToASharedPublisherKeepsItDelivering) {
    EventSubject<int> source;
    std::vector<int> seen;
    // The publisher returned by share is destroyed at the end of this statement. The subscription
    // must therefore keep the link to the source alive by itself until it is cancelled.
    auto handle = source.wrappedValue().share().sink([&](int v) { seen.push_back(v); });
    source.send(1);
    source.send(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "the shared publisher itself was a temporary";
    handle.cancel();
    source.send(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(StreamOperatorTests, FutureRunsItsWorkAtCreationAndReplaysTheOneResult) {
    int runs = 0;
    Future<int>::Promise promise;
    // The closure runs inside create, before anyone subscribes. Copying the promise out lets the
    // test choose when the result arrives.
    auto future = Future<int>::create([&](Future<int>::Promise p) {
        ++runs;
        promise = p;
    });
    EXPECT_EQ(runs, 1);
    std::vector<int> early, late;
    bool earlyFinished = false;
    auto he = future.sink([&](int v) { early.push_back(v); }, [&] { earlyFinished = true; });
    promise(4);
    // The first result is final, so this 5 is ignored, and the subscriber that joins later still
    // receives 4.
    promise(5);
    auto hl = future.sink([&](int v) { late.push_back(v); });
    EXPECT_EQ(early, std::vector<int>{4});
    EXPECT_TRUE(earlyFinished);
    EXPECT_EQ(late, std::vector<int>{4});
}

using Outcome = Result<int, std::string>;

TEST_F(StreamOperatorTests, TimeoutFailsWhenNoValueArrivesInTimeAndCancelsUpstream) {
    bool cancelled = false;
    // This upstream sends nothing and only records that its subscription was cancelled, so the one
    // possible outcome is the timeout.
    AnyPublisher<Outcome> never([&](Subscriber<Outcome>) { return AnyCancellable([&] { cancelled = true; }); });
    std::vector<Outcome> seen;
    auto handle = timeout<Outcome>(never, 3.0, [] { return Outcome::failure("timeout"); })
                      .sink([&](const Outcome& o) { seen.push_back(o); });
    advance(2.9);
    EXPECT_TRUE(seen.empty());
    // The clock now stands 3.1 seconds after the subscription, just past the limit of 3.0; at 2.9
    // nothing was due.
    advance(0.2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].error(), "timeout");
    EXPECT_TRUE(cancelled);
}

TEST_F(StreamOperatorTests, TimeoutPassesAnInTimeResultOnTheMainQueue) {
    Future<Outcome>::Promise promise;
    auto future = Future<Outcome>::create([&](Future<Outcome>::Promise p) { promise = p; });
    std::vector<Outcome> seen;
    auto handle = timeout<Outcome>(future, 3.0, [] { return Outcome::failure("timeout"); })
                      .sink([&](const Outcome& o) { seen.push_back(o); });
    advance(1.0);
    promise(Outcome::success(9));
    // The promise is fulfilled, but the value travels through the main queue and is not delivered
    // within the call.
    EXPECT_TRUE(seen.empty());
    runUntilIdle();
    // This goes to 6 seconds after the subscription, well past the limit, to show that no late
    // failure follows a value that came in time.
    advance(5.0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].value(), 9);
}

TEST_F(StreamOperatorTests, TimerPublisherTicksOnTheMainClockPerSubscription) {
    std::vector<double> ticks;
    auto handle = timerPublisher(1.0).sink([&](double t) { ticks.push_back(t); });
    // Stopping at 2.5 leaves the tick due at 3.0 outstanding; cancel must prevent it although the
    // clock goes on to 4.5.
    advance(2.5);
    handle.cancel();
    advance(2.0);
    EXPECT_EQ(ticks, (std::vector<double>{1.0, 2.0}));
}

}  // namespace
}  // namespace zuvo
