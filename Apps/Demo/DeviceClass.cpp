/*
 * Keeps the layout type held by LayoutDevice in step with a word or a window size, and turns it
 * back into a word. Names go through lower case into an alias table, sizes choose between two
 * types, and the word given back for a type is itself a key of the table.
 */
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

// The shorter side decides, so 1024x768 gives ipadS (768) and 1280x600 gives iphone.
bool followWindowSize(int width, int height) {
    // A window whose shorter side reaches a tablet's gets the tablet's larger controls.
    const DeviceType type = std::min(width, height) >= 700 ? DeviceType::ipadS : DeviceType::iphone;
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
