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
    // The bands end where a window is as near to one class's screens as to the next's.
    const Step steps[] = {
        {960, 540, "phone", true},            // the first call names the class
        {1280, 565, "phone", false},          // wider, still nearer a phone's short side
        {1280, 566, "tablet-small", true},
        {1024, 768, "tablet-small", false},
        {923, 1400, "tablet-small", false},   // portrait, the shorter side counts
        {1366, 924, "tablet-large", true},
        {1920, 1080, "tablet-large", false},
        {568, 345, "compact-phone", true},
        {568, 346, "phone", true},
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
