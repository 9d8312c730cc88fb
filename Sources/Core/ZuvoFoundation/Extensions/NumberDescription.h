#pragma once

#include <string>

namespace zuvo {

/// A double for descriptions and logs: fixed notation without trailing zeros, keeping one
/// digit after the point ("30.0", "1.5", "0.25").
std::string describeNumber(double value);

}  // namespace zuvo
