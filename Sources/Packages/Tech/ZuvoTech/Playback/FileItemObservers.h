#pragma once

#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"
#include "Packages/Tech/ZuvoTech/Playback/TechItemObservers.h"
#include "Packages/Tech/ZuvoTech/TechError.h"
#include "Packages/Tech/ZuvoTech/TechState.h"
#include "Platform/Media/PlayerItem.h"

#include <memory>

namespace zuvo {

/// The steps of a file engine that its item's observers call.
template <class Engine>
struct FileEngineSteps {
    void (Engine::*setState)(const TechState&);
    void (Engine::*didChangeTime)(media::Time);
    void (Engine::*didChangeTimeControlStatus)(media::TimeControlStatus);
};

/// The observers both file engines set on a new item, holding the engine weakly: an item error
/// ends the current item's pending seeks and loading; a failed item with an error is
/// `error(assetStatus)` (otherwise a file that cannot be decoded would stay ready or playing for
/// ever); the session's output volume becomes the engine's; the tick and the time-control status
/// (at once, not on a later turn) go to the engine's steps.
template <class Engine>
TechItemObservers fileItemObservers(std::weak_ptr<Engine> engine, const std::shared_ptr<media::PlayerItem>& item,
                                    FileEngineSteps<Engine> steps) {
    auto with = [engine](auto body) { return weakly(engine, body); };
    TechItemObservers observers;
    observers.itemError = with([](Engine& self, const ErrorPtr&) { cancelCurrentItemWork(*self.player()); });
    std::weak_ptr<media::PlayerItem> weakItem = item;
    observers.status = with([weakItem, steps](Engine& self, media::PlayerItemStatus status) {
        auto failed = weakItem.lock();
        if (status != media::PlayerItemStatus::failed || !failed || !failed->error().value()) return;
        (self.*steps.setState)(TechState::error(TechError::assetStatus(failed->error().value())));
    });
    observers.outputVolume = with([](Engine& self, float volume) { self.setVolume(volume); });
    observers.tick = with([steps](Engine& self, media::Time time) { (self.*steps.didChangeTime)(time); });
    observers.timeControlStatus = with([steps](Engine& self, media::TimeControlStatus status) {
        (self.*steps.didChangeTimeControlStatus)(status);
    });
    observers.timeControlStatusOnMainQueue = false;
    return observers;
}

}  // namespace zuvo
