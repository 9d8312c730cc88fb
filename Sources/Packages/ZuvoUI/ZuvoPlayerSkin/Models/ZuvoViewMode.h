#pragma once

namespace zuvo {

/// How the player is presented.
enum class ZuvoViewMode { normal, fullscreen, pip };

}  // namespace zuvo
