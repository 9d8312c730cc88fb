#pragma once

namespace zuvo {

/// Kinds of playable content.
enum class TechPlayableType { vod, raw, live, drm, unknown };

}  // namespace zuvo
