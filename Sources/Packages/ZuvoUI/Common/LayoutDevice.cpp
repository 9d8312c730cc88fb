/*
 * Keeps the host's chosen device class in one atomic integer and falls back to the recognised
 * device, then to iphone.
 */
#include "Packages/ZuvoUI/Common/LayoutDevice.h"

#include "Core/Notifications/NotificationCenter.h"
#include "Packages/ZuvoUI/Common/Device.h"

#include <atomic>

namespace zuvo {
namespace {
// Lies outside the DeviceType values, which start at 0, so it can't be mistaken for a class.
constexpr int kNone = -1;
std::atomic<int> gChosen{kNone};
}  // namespace

void LayoutDevice::setType(std::optional<DeviceType> type) {
    // Effective classes are compared, so naming the class already in use posts nothing.
    const DeviceType before = LayoutDevice::type();
    gChosen = type ? int(*type) : kNone;
    if (LayoutDevice::type() != before) NotificationCenter::defaultCenter()->post(didChangeNotification);
}

std::optional<DeviceType> LayoutDevice::chosenType() {
    int chosen = gChosen.load();
    if (chosen == kNone) return std::nullopt;
    return DeviceType(chosen);
}

DeviceType LayoutDevice::type() {
    if (auto chosen = chosenType(); chosen && *chosen != DeviceType::unknown) return *chosen;
    DeviceType recognised = Device::current().type();
    return recognised == DeviceType::unknown ? DeviceType::iphone : recognised;
}

}  // namespace zuvo
