/*
 * Compares the quality table with literal expected values: raw names, sizes and bandwidths, the
 * two classifiers that turn a Size or a bandwidth into a quality, and the titles in four formats.
 * The tests walk local tables and put a row's name or input into the failure message, so that a
 * broken row can be told from its neighbours. They share no state and can run in any order. The
 * classifier tables step across thresholds by one unit, so a comparison that turns from inclusive
 * to exclusive shows up.
 */
#include "Internal/Model/VideoQuality.h"
#include "Internal/Model/VideoQualityTitleFormat.h"

#include "Core/ZuvoLocalization/ZuvoLocalization.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zuvo {
namespace {

using Q = VideoQuality;
using F = VideoQualityTitleFormat;

TEST(VideoQualityTests, CasesRawValuesResolutionsAndBandwidths) {
    struct Row {
        Q quality;
        const char* raw;
        Size resolution;
        std::int64_t bandwidth;
    };
    const Row rows[] = {
        {Q::unknown, "unknown", {0, 0}, -1},          {Q::auto_, "auto", {0, 0}, 0},
        {Q::ultraHD4k, "ultraHD4k", {3840, 2160}, 32000000}, {Q::ultraHD1440, "ultraHD1440", {2560, 1440}, 12000000},
        {Q::fullHD, "fullHD", {1920, 1080}, 8000000}, {Q::HD, "HD", {1280, 720}, 3500000},
        {Q::SD, "SD", {854, 480}, 1800000},           {Q::SDlow, "SDlow", {640, 360}, 1200000},
        {Q::LD, "LD", {426, 240}, 800000},            {Q::LDlow, "LDlow", {256, 144}, 400000},
    };
    // The loop below indexes allCases() by row, so a size mismatch has to end the test here,
    // before an index goes out of range. Position counts as well: a new quality needs its row at
    // the same place as in allCases().
    ASSERT_EQ(Q::allCases().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(Q::allCases()[i], row.quality) << row.raw;
        EXPECT_EQ(row.quality.rawValue(), row.raw);
        EXPECT_EQ(Q::fromRawValue(row.raw), row.quality) << row.raw;
        EXPECT_EQ(row.quality.resolution(), row.resolution) << row.raw;
        EXPECT_EQ(row.quality.bandwidth(), row.bandwidth) << row.raw;
    }
    // The lookup is exact: "hd" is not HD, and "SD " with a trailing space is not SD. Such text
    // gives no value at all, not unknown.
    for (const char* other : {"Auto", "hd", "", "ultraHD4K", "SD "}) EXPECT_FALSE(Q::fromRawValue(other)) << other;
}

TEST(VideoQualityTests, ClassByAreaAtEveryBound) {
    // A height of 1 makes the width the area itself: 90499 is still LDlow and 90500 is LD. An area
    // below 1000 gives auto_, as 37 x 27 = 999 does, and so do NaN and a negative product. A real
    // frame lands between the bounds: 640 x 360 = 230400 lies above 170500 and below 280500, so it
    // is SDlow.
    const std::pair<Size, Q> cases[] = {
        {{37, 27}, Q::auto_},        {{0, 0}, Q::auto_},          {{NAN, 720}, Q::auto_},     {{-100, 100}, Q::auto_},
        {{1000, 1}, Q::LDlow},       {{90499, 1}, Q::LDlow},      {{90500, 1}, Q::LD},        {{170499, 1}, Q::LD},
        {{170500, 1}, Q::SDlow},     {{280500, 1}, Q::SD},        {{640499, 1}, Q::SD},       {{640500, 1}, Q::HD},
        {{1500500, 1}, Q::fullHD},   {{2400499, 1}, Q::fullHD},   {{2400500, 1}, Q::ultraHD1440},
        {{6000499, 1}, Q::ultraHD1440}, {{6000500, 1}, Q::ultraHD4k}, {{7680, 4320}, Q::ultraHD4k},
        {{1280, 720}, Q::HD},        {{640, 360}, Q::SDlow},      {{256, 144}, Q::LDlow},
    };
    for (const auto& [size, expected] : cases) {
        EXPECT_EQ(Q::quality(size).rawValue(), expected.rawValue()) << size.width << "x" << size.height;
    }
}

TEST(VideoQualityTests, ClassByBandwidthAtEveryBound) {
    // Here the upper bounds are inclusive and equal the bandwidths of the first test: 400000 is
    // still LDlow, 400001 is already LD. Zero and -1 both give auto_, so the -1 that unknown
    // reports does not lead back to unknown. There is no upper limit: from 12000001 up to
    // INT64_MAX the answer is ultraHD4k.
    const std::pair<std::int64_t, Q> cases[] = {
        {-1, Q::auto_},         {0, Q::auto_},       {1, Q::LDlow},       {400000, Q::LDlow},   {400001, Q::LD},
        {800000, Q::LD},        {800001, Q::SDlow},  {1200000, Q::SDlow}, {1200001, Q::SD},     {1800000, Q::SD},
        {1800001, Q::HD},       {3500000, Q::HD},    {3500001, Q::fullHD}, {8000000, Q::fullHD}, {8000001, Q::ultraHD1440},
        {12000000, Q::ultraHD1440}, {12000001, Q::ultraHD4k}, {INT64_MAX, Q::ultraHD4k},
    };
    for (const auto& [bandwidth, expected] : cases) {
        EXPECT_EQ(Q::quality(bandwidth).rawValue(), expected.rawValue()) << bandwidth;
    }
}

TEST(VideoQualityTitleFormatTests, RawValuesNeverFail) {
    EXPECT_EQ(F::allCases().size(), 4u);
    for (int raw = 0; raw < 4; ++raw) EXPECT_EQ(F::fromRawValue(raw).rawValue(), raw);
    // A number outside 0 to 3 gives common, so callers get a usable format and have no failure to
    // handle.
    for (int raw : {7, 4, -1, 1000}) EXPECT_EQ(F::fromRawValue(raw), F::common) << raw;
}

TEST(VideoQualityTitleFormatTests, EveryTitleOfEveryFormat) {
    const std::string er = "\xD1\x80";  // Cyrillic small er, U+0440
    const std::string autoEn = "Auto", autoRu = "\xD0\x90\xD0\xB2\xD1\x82\xD0\xBE";  // "Авто"
    struct Row {
        Q quality;
        std::string common, rus, eng, resolution;
    };
    // The common titles mix two letters that look alike: 480 and above end in the Cyrillic er, 360
    // and below in the Latin p. The comparison is by bytes, so swapping one for the other fails.
    const Row rows[] = {
        {Q::unknown, "unknown", "\xD0\xBD\xD0\xB5 \xD0\xBE\xD0\xBF\xD0\xBE\xD0\xB7\xD0\xBD\xD0\xB0\xD0\xBD\xD0\xBE",
         "unknown", "unknown"},
        {Q::auto_, autoEn, autoRu, "Auto", autoEn},
        {Q::ultraHD4k, "4K", "4K", "4K", "4K"},
        {Q::ultraHD1440, "1440" + er + " Ultra HD", "Ultra HD", "Ultra HD", "Ultra HD 1440"},
        {Q::fullHD, "1080" + er + " FHD", "Full HD", "Full HD", "FHD 1080"},
        {Q::HD, "720" + er + " HD", "HD", "HD", "HD 720"},
        {Q::SD, "480" + er, "\xD0\x92\xD1\x8B\xD1\x81\xD0\xBE\xD0\xBA\xD0\xBE\xD0\xB5", "SD", "SD 480"},
        {Q::SDlow, "360p", "\xD0\xA1\xD1\x80\xD0\xB5\xD0\xB4\xD0\xBD\xD0\xB5\xD0\xB5", "SD low", "SD 360"},
        {Q::LD, "240p", "\xD0\x9D\xD0\xB8\xD0\xB7\xD0\xBA\xD0\xBE\xD0\xB5", "LD", "LD 240"},
        {Q::LDlow, "144p",
         "\xD0\x9E\xD1\x87\xD0\xB5\xD0\xBD\xD1\x8C \xD0\xBD\xD0\xB8\xD0\xB7\xD0\xBA\xD0\xBE\xD0\xB5", "LD low",
         "LD 144"},
    };
    for (const Row& row : rows) {
        const auto name = row.quality.rawValue();
        // With the English locale; `rus` and `eng` ignore the language.
        EXPECT_EQ(F(F::common).createTitle(row.quality, PlayerLocale::eng), row.common) << name;
        // The locale is crossed on purpose: for auto_, rus must give the Russian word under the
        // English locale, where common gives "Auto".
        EXPECT_EQ(F(F::rus).createTitle(row.quality, PlayerLocale::eng), row.rus) << name;
        EXPECT_EQ(F(F::eng).createTitle(row.quality, PlayerLocale::rus), row.eng) << name;
        EXPECT_EQ(F(F::resolution).createTitle(row.quality, PlayerLocale::eng), row.resolution) << name;
    }
}

TEST(VideoQualityTitleFormatTests, AutoTitleFollowsTheLanguage) {
    EXPECT_EQ(F(F::common).createTitle(Q::auto_, PlayerLocale::rus), "\xD0\x90\xD0\xB2\xD1\x82\xD0\xBE");
    EXPECT_EQ(F(F::resolution).createTitle(Q::auto_, PlayerLocale::rus), "\xD0\x90\xD0\xB2\xD1\x82\xD0\xBE");
    EXPECT_EQ(F(F::common).createTitle(Q::auto_, PlayerLocale::eng), "Auto");
    // Without a language: the kit bundle's own choice, a real text either way.
    const auto fallback = ZuvoLocalization(ZuvoLocalization::BundleLevel::package, std::nullopt)["Player.Setting.Quality.auto"];
    // The expected text is looked up without a locale too, so the test does not depend on the
    // language in use. The check after it rules out that both sides merely hold the key.
    EXPECT_EQ(F(F::common).createTitle(Q::auto_, std::nullopt), fallback);
    EXPECT_NE(fallback, "Player.Setting.Quality.auto");
}

}  // namespace
}  // namespace zuvo
