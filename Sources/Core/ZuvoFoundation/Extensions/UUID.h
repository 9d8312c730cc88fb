#pragma once

#include <string>

namespace zuvo {

/// A fresh random UUID in the upper-case 8-4-4-4-12 form.
std::string makeUUIDString();

}  // namespace zuvo
