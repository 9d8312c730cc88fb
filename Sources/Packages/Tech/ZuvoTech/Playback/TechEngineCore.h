#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Packages/Tech/ZuvoTech/Playback/TechSystemVolume.h"
#include "Packages/Tech/ZuvoTech/TechDelegate.h"
#include "Packages/Tech/ZuvoTech/TechPipControllerImpl.h"
#include "Packages/Tech/ZuvoTech/TechState.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerLayer.h"

#include <cmath>
#include <memory>

namespace zuvo {

/// What every engine holds whatever its player: the state, the delegate, the duration, the
/// volume, the buffered end and the audio session with the system volume. Made with the shared
/// audio session and its output volume; on release the session is deactivated on a later turn.
struct TechEngineFields {
    TechEngineFields();
    ~TechEngineFields();
    TechEngineFields(const TechEngineFields&) = delete;
    TechEngineFields& operator=(const TechEngineFields&) = delete;

    /// A handled `ready`: the audio session becomes active and a finite duration is kept.
    void takeReady(const TechState::Ready& ready);
    /// A handled `completed`: logs info "ZuvoTech.player.end" to `log` and reports the time at
    /// the duration, when there is one.
    void reportEnd(const Logger& log) const;

    std::shared_ptr<media::AudioSession> audioSession;
    TechState state = TechState::idle();
    double duration = 0;
    float volume = 1;
    ValueSubject<double> cache{0};
    std::weak_ptr<TechDelegate> delegate;
    std::shared_ptr<TechSystemVolume> systemVolume = TechSystemVolume::create();
};

/// The fields of an engine playing with a `PlayerType` (a media player made by its `create()`):
/// the player, the layer showing it, its time observer and the engine's subscriptions. On release
/// the subscriptions end and the time observer is removed before the session is deactivated.
template <class PlayerType>
struct TechEngineCore : TechEngineFields {
    TechEngineCore() : player(PlayerType::create()), layer(media::PlayerLayer::create(player)) {}
    ~TechEngineCore() {
        cancellables.removeAll();
        if (timeObserver) player->removeTimeObserver(timeObserver);
    }

    /// The player's time in seconds; 0 when it is no finite number; the duration once completed.
    double currentTime() const {
        if (state.is<TechState::Completed>() && duration > 0) return duration;
        double seconds = player->currentTime().seconds();
        return std::isfinite(seconds) ? seconds : 0;
    }
    /// The picture-in-picture controller of the layer, made on first use (null where the
    /// platform offers none).
    std::shared_ptr<TechPipController> pipController() {
        if (!pipControllerMade_) {
            pipControllerMade_ = true;
            pipController_ = TechPipControllerImpl::create(layer);
        }
        return pipController_;
    }

    std::shared_ptr<PlayerType> player;
    std::shared_ptr<media::PlayerLayer> layer;
    media::TimeObserverToken timeObserver;
    CancellableSet cancellables;

private:
    std::shared_ptr<TechPipController> pipController_;
    bool pipControllerMade_ = false;
};

}  // namespace zuvo
