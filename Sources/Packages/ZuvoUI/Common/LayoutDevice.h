#pragma once

#include "Packages/ZuvoUI/Common/DeviceType.h"

#include <optional>
#include <string_view>

namespace zuvo {

/// The device class the kit lays its interface out for, which `forCurrentDevice` reads.
/// A host names it (a desktop host picks the class whose sizes suit its window); without one
/// the recognised device's class is used, and a device whose class is not recognised (a
/// desktop machine, a model newer than the table) is laid out as a phone (`iphone`), so no
/// size comes out as 0.
class LayoutDevice {
public:
    /// Posted on the default notification center when `setType` changes the class laid out
    /// for; the views sized for the former class are made anew by their owners.
    static constexpr std::string_view didChangeNotification = "ZuvoLayoutDeviceDidChangeNotification";

    /// The class to lay out for; absent goes back to the recognised device's class.
    static void setType(std::optional<DeviceType> type);
    /// The class a host named, if any.
    static std::optional<DeviceType> chosenType();
    /// The class the interface is laid out for now; never `unknown`.
    static DeviceType type();
};

}  // namespace zuvo
