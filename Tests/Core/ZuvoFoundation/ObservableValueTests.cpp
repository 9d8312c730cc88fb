/*
 * Tests the value and event subjects and the bind() that links two of them. A ValueSubject stores
 * its value, hands it to a new subscriber at once, and by default drops a send that equals the
 * stored value; an EventSubject stores nothing and forwards each send made after subscribing.
 * Delivery happens inside the send call, in subscription order, so tests can compare logs straight
 * after sending. A subscription ends with its handle, which is why the handles are kept in locals.
 * Nested sends and cancels made during a delivery are covered too.
 */
#include "Core/ZuvoFoundation/Combine/Bind.h"
#include "Core/ZuvoFoundation/Combine/EventSubject.h"
#include "Core/ZuvoFoundation/Combine/OptValueSubject.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuvo {
namespace {

// Comparable through the defaulted operator, with one plain and one optional member so that member
// lookup can be checked for both.
struct Point {
    int x = 0;
    std::optional<int> label;
    bool operator==(const Point&) const = default;
};

// Has no operator==, so a subject of this type cannot detect an equal value and has nothing to
// drop by.
struct NotEquatable {
    int payload;
};

TEST(ValueSubjectTests, NewSubscriberGetsTheCurrentValueDuringTheSubscriptionCall) {
    ValueSubject<int> subject(7);
    std::vector<int> seen;
    auto handle = subject.wrappedValue().sink([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<int>{7});
    subject.send(8);
    EXPECT_EQ(seen, (std::vector<int>{7, 8}));
}

TEST(ValueSubjectTests, EqualValuesAreDroppedUnlessSentWithoutCompare) {
    ValueSubject<int> subject(1);
    std::vector<int> first, second;
    auto a = subject.wrappedValue().sink([&](int v) { first.push_back(v); });
    auto b = subject.wrappedValue().sink([&](int v) { second.push_back(v); });
    subject.send(1);
    // The single entry is the value received on subscribing; the equal send added nothing.
    EXPECT_EQ(first.size(), 1u);
    subject.sendWithoutCompare(1);
    EXPECT_EQ(first, (std::vector<int>{1, 1}));
    EXPECT_EQ(second, (std::vector<int>{1, 1}));
}

TEST(ValueSubjectTests, TypesWithoutEqualityAlwaysDeliver) {
    ValueSubject<NotEquatable> subject(NotEquatable{1});
    int deliveries = 0;
    auto handle = subject.wrappedValue().sink([&](const NotEquatable&) { ++deliveries; });
    subject.send(NotEquatable{1});
    // One delivery comes from subscribing and one from the send, although both payloads are 1.
    EXPECT_EQ(deliveries, 2);
}

TEST(ValueSubjectTests, SendWithTransformComputesFromTheCurrentValueAndCompares) {
    ValueSubject<int> subject(2);
    std::vector<int> seen;
    auto handle = subject.wrappedValue().sink([&](int v) { seen.push_back(v); });
    subject.send([](int current) { return current * 10; });
    // Returns the current 20 unchanged, so the result is compared and dropped like a plain equal
    // send.
    subject.send([](int current) { return current; });
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST(ValueSubjectTests, DeliveryIsSynchronousInSubscriptionOrderAndEndsWithTheHandle) {
    ValueSubject<int> subject(0);
    std::vector<std::string> log;
    // Skips the value delivered on subscribing, so the log holds later sends and nothing else.
    auto a = subject.wrappedValue().dropFirst().sink([&](int v) { log.push_back("a" + std::to_string(v)); });
    auto b = subject.wrappedValue().dropFirst().sink([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.send(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    a.cancel();
    subject.send(2);
    {
        // Holds the third subscription for this block alone. It sees 3, and when the set is
        // destroyed the subscription ends, so 4 reaches only b.
        CancellableSet cancellables;
        subject.wrappedValue().dropFirst().sink([&](int v) { log.push_back("c" + std::to_string(v)); }).store(cancellables);
        subject.send(3);
    }
    subject.send(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "b3", "c3", "b4"}));
}

TEST(ValueSubjectTests, SubscriberCancelledDuringDeliveryReceivesNothingMore) {
    ValueSubject<int> subject(0);
    AnyCancellable second;
    std::vector<int> seenBySecond;
    // Captures second by reference while it is still empty. When 1 is sent this receiver runs
    // first and cancels the other, which must then be skipped although the delivery had already
    // begun.
    auto first = subject.wrappedValue().dropFirst().sink([&](int) { second.cancel(); });
    second = subject.wrappedValue().dropFirst().sink([&](int v) { seenBySecond.push_back(v); });
    subject.send(1);
    EXPECT_TRUE(seenBySecond.empty());
}

TEST(ValueSubjectTests, ReceiversMaySubscribeAndSendDuringADelivery) {
    ValueSubject<int> subject(0);
    std::vector<std::string> log;
    std::vector<AnyCancellable> late;
    auto first = subject.wrappedValue().dropFirst().sink([&](int v) {
        log.push_back("first" + std::to_string(v));
        if (v == 1) {
            // Subscribing many at once moves storage; the running receiver must not notice.
            for (int i = 0; i < 20; ++i) {
                // Just the first of the twenty writes to the log; the others are there to make the
                // subscriber list grow. Subscribing delivers the current 1 at once, hence "late1".
                late.push_back(subject.wrappedValue().sink([&, i](int w) {
                    if (i == 0) log.push_back("late" + std::to_string(w));
                }));
            }
            subject.send(2);  // nested send: delivered at once
        }
    });
    auto second = subject.wrappedValue().dropFirst().sink([&](int v) { log.push_back("second" + std::to_string(v)); });
    subject.send(1);
    // The nested send of 2 runs to its end, late subscriber included, before the outer delivery of
    // 1 resumes with "second1". A receiver can therefore see the newer value before the older one.
    // The late subscriber does not get 1 a second time from the delivery in progress.
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "late1", "first2", "second2", "late2", "second1"}));
}

TEST(ValueTests, ConstantNeverChangesAndComparesWithPlainValues) {
    auto five = Value<int>::constant(5);
    EXPECT_EQ(five.value(), 5);
    EXPECT_EQ(five(), 5);
    EXPECT_TRUE(five == 5);
    EXPECT_TRUE(5 == five);
    EXPECT_FALSE(five != 5);
    EXPECT_TRUE(five != 6);
}

TEST(ValueTests, MemberLookupReadsTheCurrentValue) {
    ValueSubject<Point> subject(Point{3, 9});
    // A view that follows the subject and not a copy of the point: it reads 4 after the send
    // without being fetched again.
    auto view = subject.wrappedValue();
    EXPECT_EQ(view->x, 3);
    subject.send(Point{4, std::nullopt});
    EXPECT_EQ(view->x, 4);
    EXPECT_EQ(view->label, std::nullopt);
}

TEST(OptValueSubjectTests, AbsentAndPresentValuesCompareAsOptionals) {
    OptValueSubject<int> subject;
    std::vector<std::optional<int>> seen;
    auto handle = subject.wrappedValue().sink([&](const std::optional<int>& v) { seen.push_back(v); });
    subject.send(std::nullopt);   // absent over absent: dropped
    subject.send(3);              // value over absent: delivered
    subject.send(3);              // equal: dropped
    subject.send(std::nullopt);   // absent over value: delivered
    EXPECT_EQ(seen, (std::vector<std::optional<int>>{std::nullopt, 3, std::nullopt}));
    // Compares the value held now, which is absent after the last send, with a plain optional.
    EXPECT_TRUE(subject.wrappedValue() == std::optional<int>());
    subject.send(4);
    EXPECT_TRUE(subject.wrappedValue() == std::optional<int>(4));
    EXPECT_TRUE(std::optional<int>(5) != subject.wrappedValue());
}

TEST(OptValueTests, MemberLookupIsAbsentForAnAbsentValueAndFlattensOptionalMembers) {
    OptValueSubject<Point> subject;
    auto view = subject.wrappedValue();
    EXPECT_EQ(view.member(&Point::x), std::nullopt);
    subject.send(Point{2, 8});
    EXPECT_EQ(view.member(&Point::x), std::optional<int>(2));
    // Point::label is itself optional, so an absent point and an absent label both end up as one
    // nullopt.
    std::optional<int> label = view.member(&Point::label);  // not doubly optional
    EXPECT_EQ(label, 8);
}

TEST(OptValueTests, ReadOfAPublisherThatDeliversNothingSynchronouslyIsAbsent) {
    // A default publisher sends nothing on subscribing, so the read finds no value and must
    // neither wait nor fail.
    OptValue<int> silent{AnyPublisher<std::optional<int>>()};
    EXPECT_EQ(silent.value(), std::nullopt);
}

TEST(EventSubjectTests, SubscribersReceiveOnlyLaterSends) {
    EventSubject<std::string> events;
    std::vector<std::string> seen;
    events.send("before");
    auto handle = events.wrappedValue().sink([&](const std::string& v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty());
    events.send("after");
    // Equal events are both delivered, since there is no stored value to compare with.
    events.send("after");
    EXPECT_EQ(seen, (std::vector<std::string>{"after", "after"}));
}

TEST(BindTests, BothSidesTakeTheReceiversValueAndLaterSendsCrossOverOnce) {
    ValueSubject<int> subject(1);
    ValueSubject<int> other(2);
    int subjectDeliveries = 0, otherDeliveries = 0;
    // Skips the initial value on both sides, so the counters record what the binding and later
    // sends cause.
    auto watchSubject = subject.wrappedValue().dropFirst().sink([&](int) { ++subjectDeliveries; });
    auto watchOther = other.wrappedValue().dropFirst().sink([&](int) { ++otherDeliveries; });

    // The first argument wins: other changes from 2 to 1, which is its one delivery. That 1 is not
    // delivered back to subject, whose count stays 0.
    auto binding = bind(subject, other);
    EXPECT_EQ(subject.value(), 1);
    EXPECT_EQ(other.value(), 1);
    EXPECT_EQ(otherDeliveries, 1);
    EXPECT_EQ(subjectDeliveries, 0);

    subject.send(3);
    EXPECT_EQ(other.value(), 3);
    // 3 reaches `other`, comes back to `subject` once, reaches `other` again and stops there.
    EXPECT_EQ(subjectDeliveries, 2);
    // One delivery from binding plus the two caused by sending 3. The equality check does not stop
    // the first echo, so these counts pin down where the exchange ends.
    EXPECT_EQ(otherDeliveries, 3);

    other.send(4);
    EXPECT_EQ(subject.value(), 4);

    // Cuts both directions: the 5 and the 6 sent below each stay on their own side.
    binding.cancel();
    other.send(5);
    subject.send(6);
    EXPECT_EQ(subject.value(), 6);
    EXPECT_EQ(other.value(), 5);
}

}  // namespace
}  // namespace zuvo
