/*
 * Checks how times made of a value and a timescale are rounded from seconds, compared across
 * timescales and added up in a range, including the invalid and indefinite times, which have no
 * number of seconds.
 */
#include "Platform/Media/Time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zuvo::media {
namespace {

TEST(TimeTests, SecondsRoundToTheNearestTickOfTheTimescale) {
    struct Case {
        double seconds;
        std::int32_t timescale;
        std::int64_t value;
    };
    // 12.3456 s at 1000 ticks a second is 12345.6 ticks and becomes 12346, while -0.0004 s is -0.4
    // ticks and becomes 0.
    for (auto c : {Case{12.3456, 1000, 12346}, Case{-0.0004, 1000, 0}, Case{59.9995, 1000, 60000},
                   Case{1.5, 2, 3}, Case{0.04, 25, 1}}) {
        auto t = Time::fromSeconds(c.seconds, c.timescale);
        EXPECT_TRUE(t.isNumeric()) << c.seconds;
        EXPECT_EQ(t.value(), c.value) << c.seconds;
        EXPECT_EQ(t.timescale(), c.timescale) << c.seconds;
    }
}

TEST(TimeTests, NonFiniteSecondsGiveTheInvalidTime) {
    EXPECT_FALSE(Time::fromSeconds(NAN).isValid());
    EXPECT_FALSE(Time::fromSeconds(INFINITY).isValid());
    // 1e300 is finite, but its tick count is far beyond a 64-bit value.
    EXPECT_FALSE(Time::fromSeconds(1e300).isValid());
    EXPECT_TRUE(std::isnan(Time::indefinite().seconds()));
    EXPECT_TRUE(std::isnan(Time::invalid().seconds()));
}

TEST(TimeTests, EqualityAndOrderCompareValuesAcrossTimescales) {
    EXPECT_EQ(Time(1500, 1000), Time(3, 2));
    EXPECT_NE(Time(1500, 1000), Time(1501, 1000));
    // One third lies between 0.333 and 0.334, so these two lines fail if either side is first
    // rounded to thousandths.
    EXPECT_LT(Time(1, 3), Time(334, 1000));
    EXPECT_GT(Time(1, 3), Time(333, 1000));
    // Special times equal only themselves and sort after every number.
    EXPECT_EQ(Time::indefinite(), Time::indefinite());
    EXPECT_NE(Time::indefinite(), Time::invalid());
    EXPECT_LT(Time(1'000'000, 1), Time::indefinite());
    EXPECT_NE(Time::zero(), Time::invalid());
}

TEST(TimeTests, RangeEndAddsStartAndDuration) {
    TimeRange range{Time(3, 2), Time(250, 1000)};
    // 3/2 is 1.5 s and 250/1000 is 0.25 s, which makes 1.75 s.
    EXPECT_EQ(range.end(), Time(1750, 1000));
    EXPECT_TRUE((TimeRange{Time::zero(), Time::indefinite()}.end().isIndefinite()));
}

}  // namespace
}  // namespace zuvo::media
