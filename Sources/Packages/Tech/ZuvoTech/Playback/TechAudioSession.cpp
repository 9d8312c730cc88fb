/*
 * Switches the audio session on for playback and off again on release; an error goes to stderr and
 * stops nothing, so the category is set even when activation was refused.
 */
#include "Packages/Tech/ZuvoTech/Playback/TechAudioSession.h"

#include "Core/Dispatch/MainQueue.h"

#include <cstdio>

namespace zuvo {

namespace {

void printRefusal(const char* step, const ErrorPtr& error) {
    if (error) std::fprintf(stderr, "Audio session %s failed: %s\n", step, error->localizedDescription().c_str());
}

}  // namespace

void activateSession(media::AudioSession& session) {
    printRefusal("activation", session.setActive(true));
    printRefusal("category", session.setCategory(media::AudioSession::Category::playback));
}

void deactivateSessionLater(std::shared_ptr<media::AudioSession> session) {
    if (!session) return;
    // The job owns the session through the moved pointer, so it can run after the engine that
    // queued it is gone.
    dispatch::mainQueue().async([session = std::move(session)] {
        printRefusal("deactivation",
                     session->setActive(false, media::AudioSession::SetActiveOptions::notifyOthersOnDeactivation));
    });
}

}  // namespace zuvo
