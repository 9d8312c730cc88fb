/*
 * Checks how Notification::unsignedValue() reads a std::any from userInfo: integers that fit give
 * a value, and a wrong type or missing key gives nullopt, not an exception.
 */
#include "Core/Notifications/Notification.h"

#include <gtest/gtest.h>

#include <vector>

namespace zuvo {
namespace {

TEST(NotificationTests, UnsignedValueReadsUnsignedAndNonNegativeIntegersOnly) {
    struct Case {
        const char* label;
        std::any stored;
        std::optional<std::uint64_t> expected;
    };
    // Signed integers count when they are not negative, so 0 reads as 0 and -1 as absent. A bool
    // is refused although C++ treats it as an integral type, and 1.0 and "1" are not converted.
    const std::vector<Case> cases = {
        {"uint64", std::uint64_t{1}, 1},
        {"largest uint64", UINT64_MAX, UINT64_MAX},
        {"unsigned int", 7u, 7},
        {"unsigned char", static_cast<unsigned char>(255), 255},
        {"non-negative int", 0, 0},
        {"negative int", -1, std::nullopt},
        {"negative long", -5L, std::nullopt},
        {"bool", true, std::nullopt},
        {"double", 1.0, std::nullopt},
        {"string", std::string("1"), std::nullopt},
        {"empty any", std::any(), std::nullopt},
    };
    for (const auto& c : cases) {
        Notification notification{"n", nullptr, {{"key", c.stored}}};
        EXPECT_EQ(notification.unsignedValue("key"), c.expected) << c.label;
        EXPECT_EQ(notification.unsignedValue("other"), std::nullopt) << c.label;
    }
}

}  // namespace
}  // namespace zuvo
