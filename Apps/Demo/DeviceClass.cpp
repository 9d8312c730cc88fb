#include "DeviceClass.h"

#include <Zuvo/Zuvo.h>

#include <algorithm>
#include <map>

namespace zuvo::demo {
namespace {

std::string lower(std::string text) {
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

const std::map<std::string, DeviceType>& names() {
    // Keys must be lower case, because the lookup lowers the name first: "iPhoneX" is found as
    // "iphonex".
    static const std::map<std::string, DeviceType> table = {
        {"phone", DeviceType::iphone},         {"iphone", DeviceType::iphone},      {"iphonex", DeviceType::iphone},
        {"compact-phone", DeviceType::iphoneSE}, {"iphonese", DeviceType::iphoneSE}, {"iphone8", DeviceType::iphoneSE},
        {"tablet", DeviceType::ipadS},         {"tablet-small", DeviceType::ipadS}, {"ipadsm", DeviceType::ipadS},
        {"ipads", DeviceType::ipadS},          {"tablet-medium", DeviceType::ipadM}, {"ipadmd", DeviceType::ipadM},
        {"ipadm", DeviceType::ipadM},          {"tablet-large", DeviceType::ipadL}, {"ipadlg", DeviceType::ipadL},
        {"ipadl", DeviceType::ipadL},
    };
    return table;
}

}  // namespace

bool setLayoutDeviceClass(const std::string& name) {
    const auto found = names().find(lower(name));
    if (found == names().end()) return false;
    LayoutDevice::setType(found->second);
    return true;
}

DeviceType classForShorterSide(int side) {
    // The skin's sizes are made for the shorter sides of each class's screens, in points: the
    // compact phones' 320, the phones' 375 to 430, the tablets' 744 to 834 and the large
    // tablets' 1024. A window takes the class whose screens it is nearest to by ratio: the
    // bands end at the geometric means of neighbouring classes (sqrt(320 * 375) = 346, ...).
    struct Band {
        int below;
        DeviceType type;
    };
    static const Band bands[] = {{346, DeviceType::iphoneSE}, {566, DeviceType::iphone}, {924, DeviceType::ipadS}};
    for (const auto& band : bands)
        if (side < band.below) return band.type;
    return DeviceType::ipadL;
}

bool followWindowSize(int width, int height) {
    const DeviceType type = classForShorterSide(std::min(width, height));
    if (LayoutDevice::chosenType() == type) return false;
    LayoutDevice::setType(type);
    return true;
}

std::string layoutDeviceClassName() {
    switch (LayoutDevice::type()) {
    case DeviceType::ipadS: return "tablet-small";
    case DeviceType::ipadM: return "tablet-medium";
    case DeviceType::ipadL: return "tablet-large";
    case DeviceType::iphoneSE: return "compact-phone";
    default: return "phone";
    }
}

}  // namespace zuvo::demo
