/*
 * Drives the loader from two player streams, state and cache, both received on the main queue.
 * Each state goes straight to `handleState`; each cache value first refreshes `needsBufferization`
 * and then runs `handleState` again with the current state.
 */
#include "Packages/Plugins/ZuvoActivityIndicatorPlugin/ZuvoActivityIndicatorPlugin.h"

#include "Core/Dispatch/MainQueue.h"

namespace zuvo {

std::shared_ptr<ZuvoActivityIndicatorPlugin> ZuvoActivityIndicatorPlugin::create(const PlayerPtr& player,
                                                                                  const EventTransmittablePtr&,
                                                                                  const PlayerPluginSettingsPtr&) {
    // Subscribing has to wait until the shared pointer exists, because `weak_from_this` is still
    // empty inside a constructor.
    auto plugin = std::make_shared<ZuvoActivityIndicatorPlugin>();
    plugin->setupSubscribers(player);
    return plugin;
}

void ZuvoActivityIndicatorPlugin::setupSubscribers(const PlayerPtr& player) {
    player->state()
        .receiveOn(dispatch::mainQueue())
        .sink([weak = weak_from_this()](const PlayerState& state) {
            if (auto self = weak.lock()) self->handleState(state);
        })
        .store(cancellables_);
    player->cache()
        .receiveOn(dispatch::mainQueue())
        .sink([weak = weak_from_this(), weakPlayer = std::weak_ptr(player)](double cache) {
            auto self = weak.lock();
            auto player = weakPlayer.lock();
            if (!self || !player) return;
            const PlayerState state = player->state().value();
            // With the current time at 10, a cache of 10 sets the flag and a cache of 12 clears
            // it.
            self->needsBufferization = player->currentTime().value() >= cache && !state.is<PlayerState::Completed>();
            // The state is handled again because a `ready` spinner may have to change without a
            // new state arriving.
            self->handleState(state);
        })
        .store(cancellables_);
}

// The loader is touched only when its hidden flag differs from the wanted outcome, so repeated
// states do not start or stop it again.
void ZuvoActivityIndicatorPlugin::handleState(const PlayerState& state) {
    const auto start = [this] {
        if (loader->isHidden()) loader->startAnimating();
    };
    const auto stop = [this] {
        if (!loader->isHidden()) loader->stopAnimating();
    };
    if (state.is<PlayerState::Content>() || state.is<PlayerState::Seeking>() || state.is<PlayerState::Loading>() ||
        state.is<PlayerState::Buffering>() || state.is<PlayerState::Uninitialized>()) {
        start();
    } else if (state.is<PlayerState::Ready>()) {
        // Only `ready` consults the flag; states such as playing or paused stop the loader
        // whatever the buffer holds.
        needsBufferization ? start() : stop();
    } else {
        stop();
    }
}

}  // namespace zuvo
