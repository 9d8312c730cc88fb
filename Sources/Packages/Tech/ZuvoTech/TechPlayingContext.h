#pragma once

namespace zuvo {

/// Why an engine is asked to play, when the content player asks on its own. An engine may
/// treat it differently: the HLS engine starts playing one second after a return to the
/// foreground, and at once otherwise.
enum class TechPlayingContext {
    /// The application returned to the foreground.
    didBecomeActive,
};

}  // namespace zuvo
