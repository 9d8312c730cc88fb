#pragma once

namespace zuvo {

/// Why `play(context:)` is called.
enum class TechPlayingContext {
    /// The application returned to the foreground.
    didBecomeActive,
};

}  // namespace zuvo
