#include <gtest/gtest.h>

#include "DeviceClass.h"

#include <Zuvo/Zuvo.h>

namespace zuvo::demo {
namespace {

TEST(DeviceClassTests, TheClassFollowsTheWindowsShorterSideAndReportsOnlyAChange) {
    struct Step {
        int width, height;
        const char* laidOutFor;
        bool changed;
    };
    const Step steps[] = {
        {960, 540, "phone", true},           // the first call names the class
        {1280, 600, "phone", false},         // wider, still short
        {1024, 768, "tablet-small", true},   // both sides reach a tablet's
        {700, 1200, "tablet-small", false},  // portrait, the shorter side as large
        {699, 1200, "phone", true},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(followWindowSize(step.width, step.height), step.changed) << step.width << "x" << step.height;
        EXPECT_EQ(layoutDeviceClassName(), step.laidOutFor) << step.width << "x" << step.height;
    }
    LayoutDevice::setType(std::nullopt);
}

TEST(DeviceClassTests, NamedClassesAndModelFamiliesAreKnownAndOtherNamesAreNot) {
    for (const auto& [name, laidOutFor] : std::vector<std::pair<std::string, std::string>>{
             {"iPhoneX", "phone"}, {"compact-phone", "compact-phone"}, {"iPadSM", "tablet-small"},
             {"TABLET-LARGE", "tablet-large"}, {"ipadmd", "tablet-medium"}}) {
        EXPECT_TRUE(setLayoutDeviceClass(name)) << name;
        EXPECT_EQ(layoutDeviceClassName(), laidOutFor) << name;
    }
    EXPECT_FALSE(setLayoutDeviceClass("watch"));
    EXPECT_EQ(layoutDeviceClassName(), "tablet-medium");  // unchanged by a name it does not know
    LayoutDevice::setType(std::nullopt);
}

}  // namespace
}  // namespace zuvo::demo
