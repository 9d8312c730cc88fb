/*
 * Checks the conversion between float rates and named playback rates in both directions, and how
 * custom rates compare. A usable rate without a name becomes custom and keeps its value, while
 * zero, negative and non-finite input reads as normal.
 */
#include "Packages/Tech/ZuvoTech/TechPlaybackRate.h"

#include <gtest/gtest.h>

#include <limits>

namespace zuvo {
namespace {

TEST(TechPlaybackRateTests, NamedRatesAndTheirRawValues) {
    struct Case {
        TechPlaybackRate rate;
        float raw;
    };
    const Case cases[] = {
        {TechPlaybackRate::rate0x25, 0.25f}, {TechPlaybackRate::rate0x50, 0.5f}, {TechPlaybackRate::rate0x75, 0.75f},
        {TechPlaybackRate::normal, 1.0f},    {TechPlaybackRate::rate1x25, 1.25f}, {TechPlaybackRate::rate1x50, 1.5f},
        {TechPlaybackRate::rate1x75, 1.75f}, {TechPlaybackRate::rate2x, 2.0f},    {TechPlaybackRate::custom(3.3f), 3.3f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.rate.rawValue(), c.raw) << c.rate.description();
        // The way back is checked for named rates here; the next test covers how other values are
        // converted.
        if (!c.rate.isCustom()) {
            EXPECT_EQ(TechPlaybackRate::fromRawValue(c.raw), c.rate) << c.rate.description();
        }
    }
}

TEST(TechPlaybackRateTests, ConstructionTruncatesTheHundredfoldRate) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float raw;
        TechPlaybackRate expected;
    };
    // The match uses whole hundredths, cut and not rounded: 1.2599 gives 125 and so rate1x25,
    // while 1.999 gives 199, which has no name and stays custom. A rate of 0.001 also cuts to 0
    // but stays custom, unlike 0 itself. And 1e30 must come out custom although a hundred times
    // that fits no integer type.
    const Case cases[] = {
        {1.0f, TechPlaybackRate::normal},      {2.0f, TechPlaybackRate::rate2x},
        {0.0f, TechPlaybackRate::normal},      {3.0f, TechPlaybackRate::custom(3.0f)},
        {0.259f, TechPlaybackRate::rate0x25},  {0.3f, TechPlaybackRate::custom(0.3f)},
        {-1.0f, TechPlaybackRate::normal},     {1.2599f, TechPlaybackRate::rate1x25},     {1.999f, TechPlaybackRate::custom(1.999f)},
        {0.001f, TechPlaybackRate::custom(0.001f)}, {1e30f, TechPlaybackRate::custom(1e30f)},
        {nan, TechPlaybackRate::normal},       {inf, TechPlaybackRate::normal},
    };
    for (const auto& c : cases) {
        auto rate = TechPlaybackRate::fromRawValue(c.raw);
        EXPECT_EQ(rate, c.expected) << c.raw << " gave " << rate.description();
    }
}

TEST(TechPlaybackRateTests, CustomRatesCompareTheirRates) {
    EXPECT_EQ(TechPlaybackRate::custom(3), TechPlaybackRate::custom(3));
    EXPECT_FALSE(TechPlaybackRate::custom(3) == TechPlaybackRate::custom(4));
    // A custom 2 differs from rate2x even though both have the raw value 2. Use fromRawValue when
    // a rate is to be compared with the named ones.
    EXPECT_FALSE(TechPlaybackRate::custom(2) == TechPlaybackRate::rate2x);
}

}  // namespace
}  // namespace zuvo
