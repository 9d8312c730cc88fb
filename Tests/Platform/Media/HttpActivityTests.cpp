/*
 * Feeds HttpActivity the events of HTTP requests by hand and checks what it concludes from them:
 * runs of server errors, retry delays, requests still waiting, the moment a flushing seek may go
 * out, and bodies that are too long or cut short. No server takes part. A number identifies each
 * request, and its events come in the order started, answered, body received, body ended, request
 * ended. Faults return through callbacks into vectors that the tests compare. Where elapsed time
 * decides the result, the tests pass time points instead of sleeping, except for one real wait of
 * 20 ms.
 */
#include "Platform/Media/Gst/HttpActivity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zuvo::media::gst {
namespace {

using namespace std::chrono_literals;

class HttpActivityTests : public ::testing::Test {
protected:
    // Declared before `activity`, whose callback writes here: members are built in this order and
    // destroyed in reverse, so the vector outlives the callback's owner.
    std::vector<std::pair<int, std::string>> faults;
    HttpActivity activity{[this](int status, const std::string& uri) { faults.emplace_back(status, uri); }};

    /// One request for `uri` answered with `status`.
    void answer(std::uintptr_t key, int status, const std::string& uri = "http://h/seg.ts") {
        activity.requestStarted(key, uri);
        activity.requestAnswered(key, status);
        // Ending the request frees its key, so a test may call this again with the same number, as
        // the reset test below does in every round.
        activity.requestEnded(key);
    }
};

// The limit seen here is three. The 500 and the 502 stay silent, the third error in the row is
// reported with its own status and URI, and the fourth adds no second report.
TEST_F(HttpActivityTests, ServerErrorsInARowFailOnceAtTheLimitWithTheLastStatus) {
    answer(1, 500);
    answer(2, 502);
    EXPECT_TRUE(faults.empty());
    answer(3, 503, "http://h/seg3.ts");
    answer(4, 503);
    EXPECT_EQ(faults, (std::vector<std::pair<int, std::string>>{{503, "http://h/seg3.ts"}}));
}

TEST_F(HttpActivityTests, AnyOtherAnswerStartsTheCountAgain) {
    // The sample mixes success, client error, redirect and a number that is no HTTP status at all.
    // The fixture is shared by the rounds, so a count left at 2 by one round would reach the limit
    // in the next and show in `faults`.
    for (int status : {200, 206, 404, 301, 7}) {
        answer(1, 500);
        answer(2, 500);
        answer(3, status);
        EXPECT_EQ(activity.consecutiveServerErrors(), 0) << status;
    }
    EXPECT_TRUE(faults.empty());
}

TEST_F(HttpActivityTests, RetriesAfterServerErrorsWaitLongerEachTime) {
    // The first entry is taken before any error and must be 0. After that the delay doubles from
    // 0.1 s and is capped: the fourth error would give 0.8 s but gives 0.5 s, and so does the
    // fifth.
    std::vector<double> delays{activity.retryDelaySeconds()};
    for (int i = 0; i < 5; ++i) {
        answer(i + 1, 500);
        delays.push_back(activity.retryDelaySeconds());
    }
    EXPECT_EQ(delays, (std::vector<double>{0, 0.1, 0.2, 0.4, 0.5, 0.5}));
    // One good answer drops the delay straight to 0, not one step back.
    answer(9, 200);
    EXPECT_EQ(activity.retryDelaySeconds(), 0);
}

TEST_F(HttpActivityTests, OnlyRequestsStillWithoutAnAnswerCountAsWaiting) {
    auto start = HttpActivity::Clock::now();
    EXPECT_FALSE(activity.longestUnansweredSeconds(start));
    activity.requestStarted(1, "http://h/a.ts", start);
    activity.requestStarted(2, "http://h/b.ts", start + 2s);
    // Five seconds after `start`, request 1 has waited 5 s and request 2 only 3 s, so the older
    // one sets both the duration and the URI.
    EXPECT_DOUBLE_EQ(*activity.longestUnansweredSeconds(start + 5s), 5.0);
    EXPECT_EQ(activity.oldestUnansweredUri(), "http://h/a.ts");
    // An answer takes request 1 out of the reckoning even though it has not ended, which leaves
    // request 2 with 5 - 2 = 3 s.
    activity.requestAnswered(1, 200);
    EXPECT_DOUBLE_EQ(*activity.longestUnansweredSeconds(start + 5s), 3.0);
    EXPECT_EQ(activity.oldestUnansweredUri(), "http://h/b.ts");
    // Ending a request without an answer also stops its wait; otherwise a cancelled download would
    // look stuck for good.
    activity.requestEnded(2);
    EXPECT_FALSE(activity.longestUnansweredSeconds(start + 5s));
    activity.requestAnswered(2, 503);
    EXPECT_EQ(activity.consecutiveServerErrors(), 0) << "an ended request has no answer to count";
}

}  // namespace
}  // namespace zuvo::media::gst

namespace zuvo::media::gst {
namespace {

TEST_F(HttpActivityTests, EachUriIsReportedFailedOnceWithItsFirstErrorStatus) {
    std::vector<std::pair<int, std::string>> failed;
    activity.onFailedRequest([&](int status, const std::string& uri) { failed.emplace_back(status, uri); });
    // Both edges of the failing range are covered: 400 and 599 count, 399 and 600 do not. The URI
    // v2 fails three times, the last time with 503, yet only its first 404 is reported.
    const std::pair<int, const char*> answers[] = {
        {200, "http://h/v0.m3u8"}, {399, "http://h/v0.m3u8"}, {404, "http://h/v2.m3u8"}, {404, "http://h/v2.m3u8"},
        {503, "http://h/v2.m3u8"}, {400, "http://h/v1.m3u8"}, {599, "http://h/s.ts"},  {600, "http://h/t.ts"},
        {7, "http://h/u.ts"},      {301, "http://h/w.ts"},
    };
    std::uintptr_t key = 1;
    // Each answer has a key of its own, so the repeats for v2 can only be recognised by their URI.
    for (const auto& [status, uri] : answers) answer(key++, status, uri);
    EXPECT_EQ(failed, (std::vector<std::pair<int, std::string>>{
                          {404, "http://h/v2.m3u8"}, {400, "http://h/v1.m3u8"}, {599, "http://h/s.ts"}}));
}

TEST_F(HttpActivityTests, FailedUrisAreReportedUpToTheLimit) {
    std::size_t reported = 0;
    activity.onFailedRequest([&](int, const std::string&) { ++reported; });
    // Every URI differs, so without a bound each would be reported once; the last five must stay
    // silent.
    const std::size_t tried = HttpActivity::failedUriLimit + 5;
    for (std::uintptr_t i = 0; i < tried; ++i) answer(i + 1, 404, "http://h/seg" + std::to_string(i) + ".ts");
    EXPECT_EQ(reported, HttpActivity::failedUriLimit) << "a stream of failing segments stays bounded";
}

TEST_F(HttpActivityTests, ARequestMadeAndNotYetSentIsAboutToStartUntilItIsSentOrDroppedOrTooOld) {
    auto made = HttpActivity::Clock::now();
    struct Case {
        const char* name;
        std::function<void(HttpActivity&)> after;
        HttpActivity::Clock::duration askedAfter;
        bool aboutToStart;
    };
    // Key 1 is the request that was made. Sending or dropping key 2 must leave it pending, so the
    // match is by key and not by URI, which is the same in both "sent" cases. The ages of 100 ms
    // and 600 ms lie on either side of the limit after which a made request no longer counts.
    const Case cases[] = {
        {"still waiting", [](HttpActivity&) {}, 100ms, true},
        {"sent", [](HttpActivity& a) { a.requestStarted(1, "http://h/seg.ts"); }, 100ms, false},
        {"dropped unsent", [](HttpActivity& a) { a.madeRequestEnded(1); }, 100ms, false},
        {"another one sent", [](HttpActivity& a) { a.requestStarted(2, "http://h/seg.ts"); }, 100ms, true},
        {"another one dropped", [](HttpActivity& a) { a.madeRequestEnded(2); }, 100ms, true},
        {"made longer ago than the limit", [](HttpActivity&) {}, 600ms, false},
    };
    for (const auto& c : cases) {
        // No callback is needed, as no case here brings an answer, let alone a row of server
        // errors.
        HttpActivity fresh{nullptr};
        fresh.requestMade(1, made);
        c.after(fresh);
        EXPECT_EQ(fresh.hasRequestAboutToStart(made + c.askedAfter), c.aboutToStart) << c.name;
    }
}

TEST_F(HttpActivityTests, AFlushingSeekGoesOutWhenNoDownloadCanBeginAsItArrives) {
    using Clock = HttpActivity::Clock;
    auto t = Clock::now();
    struct Case {
        const char* name;
        /// What happened before the wait began, and after it.
        std::function<void(HttpActivity&)> before, after;
        Clock::duration askedAfter;
        bool moment;
    };
    auto inFlight = [t](HttpActivity& a) { a.requestStarted(1, "http://h/seg1.ts", t); };
    // The end carries the time `t`, because what follows depends on its age: 50 ms later a
    // successor may still be on its way, 150 ms later none is expected.
    auto ended = [t](HttpActivity& a) {
        a.requestStarted(1, "http://h/seg1.ts", t);
        a.requestEnded(1, t);
    };
    auto nothing = [](HttpActivity&) {};
    const Case cases[] = {
        {"nothing ever asked for", nothing, nothing, 0ms, true},
        {"a download in flight", inFlight, nothing, 0ms, false},
        {"a download sent since the wait began", inFlight, [t](HttpActivity& a) { a.requestStarted(2, "http://h/seg2.ts", t); },
         0ms, true},
        {"sent since, and the next already made", inFlight,
         [t](HttpActivity& a) {
             // The start of request 2 alone would make this a good moment, as in the case above.
             // Request 3, made but not sent, takes it away, since its download could begin just as
             // the seek arrives.
             a.requestStarted(2, "http://h/seg2.ts", t);
             a.requestMade(3, t);
         },
         0ms, false},
        {"a download just ended: its successor may be begun", ended, nothing, 50ms, false},
        {"ended a while ago", ended, nothing, 150ms, true},
        {"the one in flight ends during the wait", inFlight, [t](HttpActivity& a) { a.requestEnded(1, t); }, 150ms, true},
    };
    for (const auto& c : cases) {
        HttpActivity fresh{nullptr};
        c.before(fresh);
        // Read between the two steps, as a wait would do when it begins. A download sent before
        // this point blocks the seek, while one sent after it raises the count past
        // `startedBefore` and lets the seek go out.
        auto startedBefore = fresh.startedCount();
        c.after(fresh);
        EXPECT_EQ(fresh.isMomentToCancel(startedBefore, t + c.askedAfter), c.moment) << c.name;
    }
}

TEST_F(HttpActivityTests, TheWaitForAMomentToCancelEndsAtOnceOrRunsOut) {
    EXPECT_TRUE(activity.waitForAMomentToCancel(0)) << "nothing asked for";
    // Sent before the wait begins, so it does not count as a download started since, and with
    // nothing else happening the 20 ms run out.
    activity.requestStarted(1, "http://h/seg.ts");
    EXPECT_FALSE(activity.waitForAMomentToCancel(0.02)) << "a download in flight throughout";
}

}  // namespace
}  // namespace zuvo::media::gst

namespace zuvo::media::gst {
namespace {

/// One request for `uri` whose answer announces `announced` bytes and brings `received`, then
/// ends as its reader sees it (a cut is reported back, as the body watch does); true when the
/// end was judged a cut.
bool readBody(HttpActivity& activity, std::uintptr_t key, const std::string& uri, std::optional<std::uint64_t> announced,
              std::uint64_t received) {
    activity.requestStarted(key, uri);
    activity.requestAnswered(key, 200, announced);
    activity.bodyReceived(key, received);
    // bodyEnded() judges the length, and bodyCutShort() then records the cut against the URI. With
    // 50 bytes announced and 20 received the first returns true; asked again it must return false,
    // or one cut would be counted twice.
    bool cut = activity.bodyEnded(key);
    if (cut) activity.bodyCutShort(key);
    EXPECT_FALSE(activity.bodyEnded(key)) << uri << ": a body ends once";
    activity.requestEnded(key);
    return cut;
}

using Fault = HttpActivity::BodyFault;
using Faults = std::vector<std::pair<Fault, std::string>>;

/// A pipeline's requests whose bodies are judged, with a limit of 100 bytes.
class HttpBodyTests : public ::testing::Test {
protected:
    Faults faults;
    HttpActivity activity{[](int, const std::string&) {}, 100};
    // read() numbers its requests from 1. A test that also uses key 1 by hand has to end that
    // request before it calls read().
    std::uintptr_t nextKey = 1;

    void SetUp() override {
        // Body faults have a callback apart from the one for server errors, which is passed to the
        // constructor and ignores its arguments here.
        activity.onBodyFault([this](Fault fault, const std::string& uri) { faults.emplace_back(fault, uri); });
    }

    bool read(const std::string& uri, std::optional<std::uint64_t> announced, std::uint64_t received) {
        return readBody(activity, nextKey++, uri, announced, received);
    }
};
TEST_F(HttpBodyTests, ABodyPastTheLimitFailsItsReadFromTheFirstByteTooManyAndIsReportedOnce) {
    activity.requestStarted(1, "http://h/v0.m3u8");
    activity.requestAnswered(1, 200);
    EXPECT_TRUE(activity.bodyReceived(1, 60));
    // 60 + 40 reaches exactly 100. The next byte makes 101 and fails the read, and later reads of
    // the same body keep failing.
    EXPECT_TRUE(activity.bodyReceived(1, 40)) << "the limit itself is allowed";
    EXPECT_FALSE(activity.bodyReceived(1, 1));
    EXPECT_FALSE(activity.bodyReceived(1, 1));
    activity.requestStarted(2, "http://h/v1.m3u8");
    activity.requestAnswered(2, 200, 101);
    EXPECT_FALSE(activity.bodyReceived(2, 1)) << "an announced length past the limit fails at once";
    EXPECT_EQ(faults, (Faults{{Fault::pastLimit, "http://h/v0.m3u8"}}))
        << "the item fails once";
}

TEST_F(HttpBodyTests, WithoutALimitAnyLengthIsReadAndStillJudgedByItsAnnouncedLength) {
    HttpActivity unlimited{[](int, const std::string&) {}};
    unlimited.requestStarted(1, "http://h/file.mp4");
    // The sizes are only numbers, so nothing is allocated: 1 TiB announced and 8 GiB received,
    // both beyond what 32 bits can count.
    unlimited.requestAnswered(1, 200, std::uint64_t{1} << 40);
    EXPECT_TRUE(unlimited.bodyReceived(1, std::uint64_t{1} << 33));
    EXPECT_FALSE(readBody(unlimited, 2, "http://h/whole.mp4", 60218, 60218)) << "a whole body is no cut";
    EXPECT_TRUE(readBody(unlimited, 3, "http://h/cut.mp4", 60218, 30000));
}

TEST_F(HttpBodyTests, AnAnswerAfterARedirectCountsItsOwnBodyOnly) {
    activity.requestStarted(1, "http://h/v0.m3u8");
    activity.requestAnswered(1, 302, 90);
    EXPECT_TRUE(activity.bodyReceived(1, 90));
    // The same key is answered twice. Had the 90 bytes of the redirect stayed in the count, the
    // second 90 would make 180, past the limit of 100.
    activity.requestAnswered(1, 200, 90);
    EXPECT_TRUE(activity.bodyReceived(1, 90));
    EXPECT_FALSE(activity.bodyEnded(1));
}

TEST(HttpBodyCutTests, ABodyShortOfItsAnnouncedLengthIsACutAndASecondCutAtItsUriFailsTheItem) {
    struct Read {
        const char* uri;
        std::optional<std::uint64_t> announced;
        std::uint64_t received;
    };
    struct Case {
        const char* name;
        std::vector<Read> reads;
        std::vector<bool> cuts;
        Faults faults;
        // The URI that uriWithLostBody() names after the last read: one that was cut and has not
        // been read whole since. With two such URIs it is the one cut first.
        std::optional<std::string> lost;
    };
    const char* a = "http://h/a.ts";
    const char* b = "http://h/b.ts";
    const Case cases[] = {
        {"whole", {{a, 50, 50}}, {false}, {}, std::nullopt},
        {"no length announced", {{a, std::nullopt, 7}}, {false}, {}, std::nullopt},
        {"more than announced is no cut", {{a, 50, 60}}, {false}, {}, std::nullopt},
        {"cut once: lost until read whole", {{a, 50, 20}}, {true}, {}, a},
        {"cut, then whole when retried", {{a, 50, 20}, {a, 50, 50}}, {true, false}, {}, std::nullopt},
        {"cut twice", {{a, 50, 20}, {a, 50, 0}}, {true, true}, {{Fault::cutShortAgain, a}}, a},
        {"cut, another URI whole, cut again", {{a, 50, 20}, {b, 50, 50}, {a, 50, 20}}, {true, false, true},
         {{Fault::cutShortAgain, a}}, a},
        {"two URIs cut once each", {{a, 50, 20}, {b, 50, 20}}, {true, true}, {}, a},
        {"the first of two cut URIs read whole", {{a, 50, 20}, {b, 50, 20}, {a, 50, 50}}, {true, true, false}, {}, b},
    };
    for (const auto& c : cases) {
        // Cuts are remembered by URI and the cases share URIs, so each case needs an activity of
        // its own.
        HttpActivity activity{[](int, const std::string&) {}, 100};
        Faults faults;
        activity.onBodyFault([&](Fault fault, const std::string& uri) { faults.emplace_back(fault, uri); });
        std::vector<bool> cuts;
        std::uintptr_t key = 1;
        for (const auto& r : c.reads) cuts.push_back(readBody(activity, key++, r.uri, r.announced, r.received));
        EXPECT_EQ(cuts, c.cuts) << c.name;
        EXPECT_EQ(faults, c.faults) << c.name;
        EXPECT_EQ(activity.uriWithLostBody(), c.lost) << c.name;
    }
}

TEST_F(HttpBodyTests, ACutThatLibsoupReportsItselfCountsLikeOneSeenHere) {
    activity.requestStarted(1, "http://h/a.ts");
    activity.requestAnswered(1, 200, 50);
    // Neither bodyReceived() nor bodyEnded() is called here, so this report alone must count as
    // the first cut. The read of 10 out of 50 bytes below is then the second and raises the fault.
    activity.bodyCutShort(1);
    activity.requestEnded(1);
    EXPECT_TRUE(read("http://h/a.ts", 50, 10));
    EXPECT_EQ(faults.size(), 1u);
}

TEST_F(HttpBodyTests, ASeekForgetsTheCutsBeforeIt) {
    EXPECT_TRUE(read("http://h/a.ts", 50, 10));
    // Without this the second read would be the second cut at its URI and would fail the item.
    activity.forgetCutBodies();
    EXPECT_FALSE(activity.uriWithLostBody());
    EXPECT_TRUE(read("http://h/a.ts", 50, 10));
    EXPECT_TRUE(faults.empty()) << "one cut since the seek";
}

TEST_F(HttpBodyTests, OnlyAnsweredRequestsWhoseBodyHasNotEndedAreInProgress) {
    activity.requestStarted(1, "http://h/a.ts");
    activity.requestStarted(2, "http://h/b.ts");
    EXPECT_EQ(activity.bodiesInProgress(), 0u) << "no answer yet";
    activity.requestAnswered(1, 200, 50);
    activity.requestAnswered(2, 200);
    EXPECT_EQ(activity.bodiesInProgress(), 2u);
    // The two requests leave the count in different ways: the first when its body ends, before the
    // request itself does, the second when it ends with its body unfinished.
    activity.bodyReceived(1, 50);
    activity.bodyEnded(1);
    EXPECT_EQ(activity.bodiesInProgress(), 1u) << "read to its end, not yet released";
    activity.requestEnded(2);
    EXPECT_EQ(activity.bodiesInProgress(), 0u);
}

}  // namespace
}  // namespace zuvo::media::gst
