#pragma once

#include "Platform/Media/AudioSession.h"

#include <memory>

namespace zuvo {

/// `activateSession()` of an engine: makes `session` active (no options), then sets its category
/// to playback. A refusal at either step is printed to the console and otherwise ignored.
void activateSession(media::AudioSession& session);

/// The deactivation an engine queues when it is released: on the main queue, `session` becomes
/// inactive with the option to notify other applications; a refusal is printed and ignored.
void deactivateSessionLater(std::shared_ptr<media::AudioSession> session);

}  // namespace zuvo
