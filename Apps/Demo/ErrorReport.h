#pragma once

#include <Zuvo/Zuvo.h>

#include <string>

namespace zuvo::demo {

/// A failed playback as a viewer reads it: what went wrong, then the chain of errors that
/// led there, outermost first ("PlayerError.provider <- ProviderError.native <- ...").
std::string describeError(const PlayerError& error);

}  // namespace zuvo::demo
