/*
 * Ties the shared audio session to an engine's life: `ready` activates it, and release queues its
 * deactivation.
 */
#include "Packages/Tech/ZuvoTech/Playback/TechEngineCore.h"

#include "Packages/Tech/ZuvoTech/Playback/TechAudioSession.h"

#include <cmath>

namespace zuvo {

// `audioSession` is declared before `volume`, so it is already set when its output volume is read.
TechEngineFields::TechEngineFields()
    : audioSession(media::AudioSession::shared()), volume(audioSession->outputVolume().value()) {}

TechEngineFields::~TechEngineFields() { deactivateSessionLater(audioSession); }

void TechEngineFields::takeReady(const TechState::Ready& ready) {
    activateSession(*audioSession);
    if (ready.duration && std::isfinite(*ready.duration)) duration = *ready.duration;
}

void TechEngineFields::reportEnd(const Logger& log) const {
    log.info("ZuvoTech.player.end");
    if (auto receiver = delegate.lock(); receiver && duration > 0) receiver->didChangeTime(duration);
}

}  // namespace zuvo
