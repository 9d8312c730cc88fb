/*
 * Checks that created qualities receive distinct UUIDs and start with zero bandwidth, the common
 * kind with an empty resolution and the MP4 kind with the given one.
 */
#include "Packages/Tech/ZuvoTech/CommonTechQuality.h"
#include "Packages/Tech/ZuvoTech/MP4TechQuality.h"

#include <gtest/gtest.h>

#include <regex>

namespace zuvo {
namespace {

// Upper-case 8-4-4-4-12 hexadecimal, as the platform writes UUIDs (a fixed, trusted pattern).
bool isUpperCaseUUID(const std::string& s) {
    // Static, so the expression is built once. regex_match has to cover the whole string, so extra
    // characters at either end make it fail.
    static const std::regex pattern("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    return std::regex_match(s, pattern);
}

TEST(TechQualityTests, MadeQualitiesHaveFreshUUIDsAndTheirDefaults) {
    auto common = CommonTechQuality::create(), another = CommonTechQuality::create();
    EXPECT_TRUE(isUpperCaseUUID(common->id())) << common->id();
    EXPECT_NE(common->id(), another->id());
    EXPECT_EQ(common->resolution(), (Size{0, 0}));
    EXPECT_EQ(common->bandwidth(), 0);

    auto file = MP4TechQuality::create({320, 180});
    EXPECT_TRUE(isUpperCaseUUID(file->id())) << file->id();
    EXPECT_EQ(file->resolution(), (Size{320, 180}));
    EXPECT_EQ(file->bandwidth(), 0);
}

}  // namespace
}  // namespace zuvo
