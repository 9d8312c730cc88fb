#pragma once

#include <optional>
#include <string>

namespace zuvo::demo {

/// Names the device class the skin lays out for ("phone", "compact-phone", "tablet-small",
/// "tablet-medium", "tablet-large", or a model family such as "iPhoneX" or "iPadSM"); false
/// when the name means nothing.
bool setLayoutDeviceClass(const std::string& name);

/// Lays the skin out for the window's size: the class whose screens are nearest to the window's
/// shorter side (compact phone, phone, tablet, large tablet). True when that changed the class
/// (the skin is then made anew for it).
bool followWindowSize(int width, int height);

/// The class laid out for now, as a word.
std::string layoutDeviceClassName();

}  // namespace zuvo::demo
