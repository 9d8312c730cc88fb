/*
 * Checks how a title is picked for a video quality: from the area of its resolution, from its
 * bandwidth when the resolution is 0 x 0, or through the resolution of a `VideoQuality` case. The
 * tests build mappers for a given format and locale and compare the strings they return.
 */
#include "Public/Mapper/DefaultQualityTitleMapper.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

struct Quality final : PlayerQualityRecord {
    Quality(Size size, std::int64_t bandwidth) : size(size), rate(bandwidth) {}
    std::string id() const override { return "q"; }
    Size resolution() const override { return size; }
    std::int64_t bandwidth() const override { return rate; }
    Size size;
    std::int64_t rate;
};

TEST(DefaultQualityTitleMapperTests, ClassByAreaUnlessTheResolutionIsZero) {
    const DefaultQualityTitleMapper eng(VideoQualityTitleFormat::eng, std::nullopt);
    EXPECT_EQ(eng.map(Quality({1280, 720}, 0)), "HD");
    EXPECT_EQ(eng.map(Quality({640, 360}, 99999999)), "SD low");  // the area decides
    const DefaultQualityTitleMapper resolution(VideoQualityTitleFormat::resolution, PlayerLocale::eng);
    // With 0 x 0 there is no area to judge by, so 2500000 picks the class; with a bandwidth of 0
    // as well, the title is Auto.
    EXPECT_EQ(resolution.map(Quality({0, 0}, 2500000)), "HD 720");
    EXPECT_EQ(resolution.map(Quality({0, 0}, 0)), "Auto");
    EXPECT_EQ(resolution.map(Quality({37, 27}, 2500000)), "Auto");  // a tiny area is auto, not the bandwidth
    EXPECT_EQ(resolution.map(Quality({0, 720}, 2500000)), "Auto");  // only 0 x 0 falls back to the bandwidth
}

TEST(DefaultQualityTitleMapperTests, CasesMapThroughTheirResolution) {
    const DefaultQualityTitleMapper rus(VideoQualityTitleFormat::common, PlayerLocale::rus);
    const std::string autoRu = "\xD0\x90\xD0\xB2\xD1\x82\xD0\xBE";
    EXPECT_EQ(rus.map(VideoQuality::unknown), autoRu);
    EXPECT_EQ(rus.map(VideoQuality::auto_), autoRu);
    EXPECT_EQ(rus.map(VideoQuality::SD), "480\xD1\x80");
    EXPECT_EQ(rus.map(VideoQuality::LDlow), "144p");
    // `map` of a case gives an optional; a case left without a title fails here and prints its raw
    // value.
    for (auto quality : VideoQuality::allCases()) EXPECT_TRUE(rus.map(quality).has_value()) << quality.rawValue();
}

}  // namespace
}  // namespace zuvo
