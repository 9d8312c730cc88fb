/*
 * Checks the small value types around player content: enumerations made from raw text, the
 * provider that returns ready content, stream qualities and sizes. The tests pin down what counts
 * as equal, since qualities compare by id alone and sizes use different rules for order and
 * equality.
 */
#include "Packages/Player/HTTPMethod.h"
#include "Packages/Player/PlayerLocale.h"
#include "Packages/Player/PlayerQualityRecord.h"
#include "Packages/Player/SubtitleType.h"
#include "Packages/Tech/ZuvoTech/CommonTechQuality.h"
#include "Core/ZuvoFoundation/Extensions/OptionalExtensions.h"
#include "Packages/ZuvoProvider/CommonPlayerContent.h"
#include "Packages/ZuvoProvider/CommonProvider.h"

#include <gtest/gtest.h>

#include <regex>

namespace zuvo {
namespace {

TEST(ContentModelTests, RawValueEnumerationsMatchExactly) {
    // Lookup respects letter case, and the accepted form differs by type: upper case for methods
    // and subtitle types, lower case for locales.
    EXPECT_EQ(HTTPMethod::fromRawValue("get"), std::nullopt);
    EXPECT_EQ(HTTPMethod::fromRawValue("POST"), HTTPMethod::post);
    EXPECT_EQ(HTTPMethod::fromRawValue("GET"), HTTPMethod::get);
    EXPECT_EQ(SubtitleType::fromRawValue("srt"), std::nullopt);
    EXPECT_EQ(SubtitleType::fromRawValue("SRT"), SubtitleType::SRT);
    EXPECT_EQ(PlayerLocale::fromRawValue("RU"), std::nullopt);
    EXPECT_EQ(PlayerLocale::fromRawValue("ru"), PlayerLocale::rus);
    EXPECT_EQ(PlayerLocale(PlayerLocale::eng).rawValue(), "en");
    // Supplies the locale for text that names no case: "ru" is found and ignores it, while "de" is
    // not and gives English.
    auto fallback = [] { return PlayerLocale(PlayerLocale::eng); };
    EXPECT_EQ(orTypedCreate<PlayerLocale>(std::optional<std::string>("ru"), fallback), PlayerLocale::rus);
    EXPECT_EQ(orTypedCreate<PlayerLocale>(std::optional<std::string>("de"), fallback), PlayerLocale::eng);
}

TEST(ContentModelTests, CommonProviderAnswersBeforeReturning) {
    auto content = std::make_shared<CommonPlayerContent>(ContentType::hls(*Url::fromString("http://h/m.m3u8"), true),
                                                         std::vector<PlayerStatisticRecordPtr>{},
                                                         std::vector<PlayerSubtitleRecordPtr>{});
    CommonProvider provider(content);
    std::optional<ProviderResult> answer;
    // The callback writes to a local by reference, and the answer is read on the next line without
    // waiting. A provider that answered later would fail here.
    provider.retrieveContent([&](ProviderResult result) { answer = std::move(result); });
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->isSuccess());
    // Compares pointers, so the provider must pass on the same object and not a copy.
    EXPECT_EQ(answer->value(), content);
    EXPECT_TRUE(answer->value()->content().is<ContentType::Hls>());
}

TEST(ContentModelTests, QualitiesEqualByIdAndCommonQualitiesGetFreshUuids) {
    auto a = CommonTechQuality::create();
    auto b = CommonTechQuality::create();
    EXPECT_NE(a->id(), b->id());
    // The id must consist entirely of uppercase hexadecimal digits in groups of 8, 4, 4, 4 and 12;
    // lowercase would fail.
    EXPECT_TRUE(std::regex_match(a->id(), std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
    EXPECT_EQ(a->resolution(), (Size{0, 0}));
    EXPECT_EQ(a->bandwidth(), 0);
    // Same id but another size and bandwidth: the two still count as equal.
    auto sameId = std::make_shared<CommonTechQuality>(a->id(), Size{1280, 720}, 5000);
    EXPECT_TRUE(ContentQuality(a) == ContentQuality(sameId));
    EXPECT_FALSE(ContentQuality(a) == ContentQuality(b));
}

TEST(ContentModelTests, SizesOrderByAreaButCompareByDimension) {
    // The areas are 4, 4 and 16. Neither of the first two sizes is less than the other, yet they
    // are unequal, so a std::set or std::map ordered by < would treat them as one key.
    Size tall{1, 4}, square{2, 2}, big{4, 4};
    EXPECT_FALSE(tall < square);
    EXPECT_FALSE(square < tall);
    EXPECT_NE(tall, square);
    EXPECT_TRUE(tall <= square);
    EXPECT_TRUE(square < big);
    EXPECT_TRUE(big >= square);
}

}  // namespace
}  // namespace zuvo
