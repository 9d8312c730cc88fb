#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/Common/DeviceType.h"

#include <optional>
#include <vector>

namespace zuvo {

/// Picks the value of a per-device list for a device class: the classes fall back along
/// fixed chains (a compact phone to the phone value, a media player to the large-tablet
/// value); an `unknown` device, or a list without any usable case, gives no value.
class GeometryDeterminator {
public:
    /// For the class the interface is laid out for (`LayoutDevice::type()`).
    explicit GeometryDeterminator(const std::vector<Constraint>& constraints);
    GeometryDeterminator(const std::vector<Constraint>& constraints, DeviceType type);

    std::optional<ui::Length> finalConstant;
};

/// The list's value for the class the interface is laid out for, 0 when it has none.
ui::Length forCurrentDevice(const std::vector<Constraint>& constraints);
/// The list's value for a device class, 0 when it has none.
ui::Length forDevice(const std::vector<Constraint>& constraints, DeviceType type);

}  // namespace zuvo
