#pragma once

namespace zuvo {

enum class ZuvoVerticalSliderType { volume, brightness };

}  // namespace zuvo
