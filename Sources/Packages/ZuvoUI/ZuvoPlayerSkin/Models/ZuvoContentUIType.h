#pragma once

namespace zuvo {

/// What the skin shows for the content: `standard` on-demand content with a known duration
/// (timeline and time labels), `loop` looping content (no timeline), `live` content without a
/// known duration (the live icon instead of a timeline).
enum class ZuvoContentUIType { standard, loop, live };

}  // namespace zuvo
