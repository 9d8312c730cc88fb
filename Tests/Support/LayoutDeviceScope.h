#pragma once

#include "Packages/ZuvoUI/Common/LayoutDevice.h"

namespace zuvo::test {

/// Lays the interface out for a device class while it lives.
class LayoutDeviceScope {
public:
    explicit LayoutDeviceScope(DeviceType type) { LayoutDevice::setType(type); }
    ~LayoutDeviceScope() { LayoutDevice::setType(std::nullopt); }
    LayoutDeviceScope(const LayoutDeviceScope&) = delete;
    LayoutDeviceScope& operator=(const LayoutDeviceScope&) = delete;
};

}  // namespace zuvo::test
