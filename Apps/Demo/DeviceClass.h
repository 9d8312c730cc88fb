#pragma once

#include <optional>
#include <string>

namespace zuvo::demo {

/// Names the device class the skin lays out for ("phone", "compact-phone", "tablet-small",
/// "tablet-medium", "tablet-large", or a model family such as "iPhoneX" or "iPadSM"); false
/// when the name means nothing.
bool setLayoutDeviceClass(const std::string& name);

/// Lays the skin out for the window's size: a tablet class for a large window, the phone class
/// for a small one. True when that changed the class (the skin is then made anew for it).
bool followWindowSize(int width, int height);

/// The class laid out for now, as a word.
std::string layoutDeviceClassName();

}  // namespace zuvo::demo
