#pragma once

namespace zuvo {

/// The small state the skin's controls understand, mapped from the player state by the skin plugin.
enum class ZuvoPlayerSkinState { idle, ready, loading, playing, seeking, paused, completed };

}  // namespace zuvo
