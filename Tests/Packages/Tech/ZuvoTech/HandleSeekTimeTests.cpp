/*
 * Checks, by a table of inputs and results, how a requested seek time is fitted to a duration, and
 * then how Size compares. The two tests are independent and need no fixture.
 */
#include "Packages/Tech/ZuvoTech/HandleSeekTime.h"
#include "Core/ZuvoFoundation/Geometry/Size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zuvo {
namespace {

TEST(HandleSeekTimeTests, TheClampTable) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double time, duration;
        bool canOverflow;
        double expected;
    };
    // With overflow allowed, a time past the end goes to 0 instead of to the duration: 75 in 60
    // gives 0. A NaN or infinite duration sets no upper limit, so 12 comes back unchanged.
    const Case cases[] = {
        {-3, 60, false, 0},       {0.0004, 60, false, 0},   {0.001, 60, false, 0.001},
        {75, 60, false, 60},      {59.9, 60, false, 59.9},  {60, 60, false, 60},
        {60.0004, 60, false, 60}, {75, 60, true, 0},        {60, 60, true, 60},
        {60.0009, 60, true, 60.0009},  // the same millisecond is not past the end
        {30, 60, true, 30},       {-3, 60, true, 0},
        {12, 0, false, 0},  // an unknown duration pins every seek to the start
        {12, 0, true, 0},
        {nan, 60, false, 0},      {inf, 60, false, 0},      {-inf, 60, true, 0},
        {12, nan, false, 12},     {12, inf, true, 12},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(handleSeekTime(c.time, c.duration, c.canOverflow), c.expected)
            << c.time << " in " << c.duration << (c.canOverflow ? " overflowing" : "");
    }
}

// Ordering goes by area: 1x4 and 2x2 both cover 4, so neither is less, yet they are not equal.
// Code that reads "neither is less" as equality would merge different sizes.
TEST(HandleSeekTimeTests, SizesAreOrderedByAreaButEqualPerDimension) {
    Size tall{1, 4}, square{2, 2}, big{1280, 720};
    EXPECT_NE(tall, square);
    EXPECT_FALSE(tall < square);
    EXPECT_FALSE(square < tall);
    EXPECT_TRUE(tall <= square && tall >= square);
    EXPECT_TRUE(square < big && big > square);
}

}  // namespace
}  // namespace zuvo
