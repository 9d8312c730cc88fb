#include "Core/ZuvoFoundation/BackoffPolicy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <vector>

namespace zuvo {
namespace {

using namespace std::chrono_literals;
using Duration = BackoffPolicy::Duration;

struct BackoffCase {
    const char* name;
    BackoffPolicy policy;
    std::vector<int> retries;
    std::vector<Duration> pauses;
};

class BackoffPolicyTests : public ::testing::TestWithParam<BackoffCase> {};

TEST_P(BackoffPolicyTests, PausesDoubleFromTheFirstUpToTheLongest) {
    const auto& c = GetParam();
    ASSERT_EQ(c.retries.size(), c.pauses.size());
    for (std::size_t i = 0; i < c.retries.size(); ++i) {
        EXPECT_EQ(c.policy.pause(c.retries[i]), c.pauses[i]) << "retry " << c.retries[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Policies, BackoffPolicyTests,
    ::testing::Values(
        // The HTTP layer's wait for connectivity.
        BackoffCase{"connectivity", BackoffPolicy(100ms, 5s), {0, 1, 2, 3, 6, 7, 8, 1000, INT_MAX},
                    {0ms, 100ms, 200ms, 400ms, 3200ms, 5s, 5s, 5s, 5s}},
        // The GStreamer HTTP watch after server errors in a row.
        BackoffCase{"serverErrors", BackoffPolicy(100ms, 500ms), {-1, 0, 1, 2, 3, 4, 5, 64},
                    {0ms, 0ms, 100ms, 200ms, 400ms, 500ms, 500ms, 500ms}},
        BackoffCase{"firstLongerThanLongest", BackoffPolicy(2s, 1s), {1, 2}, {1s, 1s}},
        // No pause ever grows from nothing, however many retries are asked for.
        BackoffCase{"noPause", BackoffPolicy(0ms, 5s), {1, INT_MAX}, {0ms, 0ms}},
        // Doubling near the clock's limit stops at the longest instead of overflowing.
        BackoffCase{"nearTheLimit", BackoffPolicy(Duration::max() / 3, Duration::max()), {1, 2, 3, 60},
                    {Duration::max() / 3, Duration::max() / 3 * 2, Duration::max(), Duration::max()}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackoffPolicyTests, SecondsAreThePausesInSeconds) {
    constexpr BackoffPolicy policy(100ms, 500ms);
    EXPECT_EQ(policy.pauseSeconds(0), 0.0);
    EXPECT_DOUBLE_EQ(policy.pauseSeconds(1), 0.1);
    EXPECT_DOUBLE_EQ(policy.pauseSeconds(3), 0.4);
    EXPECT_DOUBLE_EQ(policy.pauseSeconds(9), 0.5);
    static_assert(policy.pause(2) == 200ms, "usable where constants are");
}

}  // namespace
}  // namespace zuvo
