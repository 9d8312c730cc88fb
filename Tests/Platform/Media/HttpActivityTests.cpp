/*
 * Checks the bookkeeping of HTTP requests: server errors in a row, the retry delay that grows with
 * them, and how long a request has gone unanswered. Requests are driven by hand through start,
 * answer and end under a key, and the fault callback stores its calls in the fixture. The waiting
 * test passes its own time points, so nothing has to sleep.
 */
#include "Platform/Media/Gst/HttpActivity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zuvo::media::gst {
namespace {

using namespace std::chrono_literals;

class HttpActivityTests : public ::testing::Test {
protected:
    // Declared before `activity`, whose callback appends here, so it is built first and destroyed
    // last.
    std::vector<std::pair<int, std::string>> faults;
    HttpActivity activity{[this](int status, const std::string& uri) { faults.emplace_back(status, uri); }};

    /// One request for `uri` answered with `status`.
    void answer(std::uintptr_t key, int status, const std::string& uri = "http://h/seg.ts") {
        activity.requestStarted(key, uri);
        activity.requestAnswered(key, status);
        activity.requestEnded(key);
    }
};

TEST_F(HttpActivityTests, ServerErrorsInARowFailOnceAtTheLimitWithTheLastStatus) {
    answer(1, 500);
    answer(2, 502);
    EXPECT_TRUE(faults.empty());
    // The third error in a row reaches the limit and is reported with its own status and URI; the
    // fourth adds no second report.
    answer(3, 503, "http://h/seg3.ts");
    answer(4, 503);
    EXPECT_EQ(faults, (std::vector<std::pair<int, std::string>>{{503, "http://h/seg3.ts"}}));
}

TEST_F(HttpActivityTests, AnyOtherAnswerStartsTheCountAgain) {
    for (int status : {200, 206, 404, 301, 7}) {
        // Two errors stay one short of the limit. If the third answer did not reset the count, the
        // next round's first error would raise a fault.
        answer(1, 500);
        answer(2, 500);
        answer(3, status);
        EXPECT_EQ(activity.consecutiveServerErrors(), 0) << status;
    }
    EXPECT_TRUE(faults.empty());
}

TEST_F(HttpActivityTests, RetriesAfterServerErrorsWaitLongerEachTime) {
    std::vector<double> delays{activity.retryDelaySeconds()};
    for (int i = 0; i < 5; ++i) {
        answer(i + 1, 500);
        delays.push_back(activity.retryDelaySeconds());
    }
    // No errors means no delay; then it doubles from 0.1 to 0.4 and is capped at 0.5, where
    // doubling would give 0.8.
    EXPECT_EQ(delays, (std::vector<double>{0, 0.1, 0.2, 0.4, 0.5, 0.5}));
    answer(9, 200);
    EXPECT_EQ(activity.retryDelaySeconds(), 0);
}

TEST_F(HttpActivityTests, OnlyRequestsStillWithoutAnAnswerCountAsWaiting) {
    auto start = HttpActivity::Clock::now();
    EXPECT_FALSE(activity.longestUnansweredSeconds(start));
    activity.requestStarted(1, "http://h/a.ts", start);
    activity.requestStarted(2, "http://h/b.ts", start + 2s);
    EXPECT_DOUBLE_EQ(*activity.longestUnansweredSeconds(start + 5s), 5.0);
    EXPECT_EQ(activity.oldestUnansweredUri(), "http://h/a.ts");
    activity.requestAnswered(1, 200);
    // With the first request answered, the second one, started 2 s later, is the oldest: 5 - 2 =
    // 3.
    EXPECT_DOUBLE_EQ(*activity.longestUnansweredSeconds(start + 5s), 3.0);
    EXPECT_EQ(activity.oldestUnansweredUri(), "http://h/b.ts");
    activity.requestEnded(2);
    EXPECT_FALSE(activity.longestUnansweredSeconds(start + 5s));
    activity.requestAnswered(2, 503);
    EXPECT_EQ(activity.consecutiveServerErrors(), 0) << "an ended request has no answer to count";
}

}  // namespace
}  // namespace zuvo::media::gst
