/*
 * Swaps the process's main loop and media backend for a virtual loop and a simulated backend, and
 * clears both on destruction.
 */
#include "Zuvo/Testing/ZuvoTestEnvironment.h"

#include "Core/Dispatch/MainQueue.h"

namespace zuvo::testing {

ZuvoTestEnvironment::ZuvoTestEnvironment() : loop_(std::make_shared<dispatch::VirtualRunLoop>()) {
    dispatch::MainQueue::install(loop_);
    media_ = media::SimulatedBackend::install();
}

ZuvoTestEnvironment::~ZuvoTestEnvironment() {
    // Drains pending work while the simulated backend and virtual loop are still installed.
    loop_->runUntilIdle();
    media::MediaBackend::install(nullptr);
    dispatch::MainQueue::install(nullptr);
}

void ZuvoTestEnvironment::scriptPlayable(const std::string& url, double durationSeconds, double width, double height) {
    media_->script(url, media::SimulatedBackend::playableDescription(durationSeconds, width, height));
}

media::SimulatedPlayer* ZuvoTestEnvironment::lastPlayer() const { return media_->lastPlayer().get(); }

void ZuvoTestEnvironment::makeReady(double durationSeconds) {
    // Lets queued work create its player before lastPlayer() looks for one.
    runUntilIdle();
    if (auto* player = lastPlayer()) player->makeItemReady(durationSeconds);
    runUntilIdle();
}

}  // namespace zuvo::testing
