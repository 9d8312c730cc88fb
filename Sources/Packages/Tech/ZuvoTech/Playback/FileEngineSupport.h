#pragma once

#include "Core/Url/Url.h"
#include "Core/ZuvoFoundation/Error.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Packages/Tech/ZuvoTech/Playback/TechSystemVolume.h"
#include "Packages/Tech/ZuvoTech/Tech.h"
#include "Packages/Tech/ZuvoTech/TechState.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/Player.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo {

/// Pieces that the engines share: the file engines' key load and item work, and for all three
/// the weak binding of a step, the volume and the states without a time tick.

/// The keys loaded before the item goes into the player: "playable", "duration",
/// "commonMetadata", in this order.
const std::vector<std::string>& fileAutomaticallyLoadedAssetKeys();

/// `body` bound to the engine held weakly: it does nothing once the engine is gone.
template <class Engine, class Body>
auto weakly(std::weak_ptr<Engine> engine, Body body) {
    return [engine = std::move(engine), body](auto&&... args) {
        if (auto self = engine.lock()) body(*self, args...);
    };
}

/// What an item error delivery does in both file engines: the player's current item ends its
/// pending seeks and its asset's loading.
void cancelCurrentItemWork(media::Player& player);

/// The effects of writing an engine's volume: the player's volume, then the system volume,
/// whose completion reports the engine's volume then to its delegate (while both exist).
void applyVolume(std::weak_ptr<Tech> engine, media::Player& player, TechSystemVolume& systemVolume, float volume);

/// True in the states in which the time tick does nothing: `loading`, `error`, `uninitialized`
/// and `idle`.
bool ignoresTimeTick(const TechState& state);

/// Loads the automatically loaded keys of `asset`; then, on the main queue, runs `then` with
/// the engine, or logs warning "ZuvoTech.download.cancel" with the asset's URL when the engine
/// is gone by then. The load holds the engine weakly; what `then` holds stays until the load
/// answers or is cancelled.
template <class Engine>
void loadFileAssetKeys(const std::shared_ptr<media::Asset>& asset, std::weak_ptr<Engine> engine, Logger log,
                       std::function<void(Engine&)> then) {
    asset->loadValuesAsynchronously(
        fileAutomaticallyLoadedAssetKeys(),
        [engine = std::move(engine), url = asset->url(), log = std::move(log), then = std::move(then)] {
            auto self = engine.lock();
            if (!self) {
                log.warning("ZuvoTech.download.cancel", {url.absoluteString()});
                return;
            }
            then(*self);
        });
}

/// What asking the status of "commonMetadata" after the key load found, logged: loaded gives
/// info "ZuvoTech.download.end" with the URL; failed with an error gives error
/// "ZuvoTech.download.error" with its description.
struct MetadataOutcome {
    bool loaded = false;
    /// Set when the key failed with an error.
    ErrorPtr error;
};
MetadataOutcome checkMetadata(const media::Asset& asset, const Logger& log);

/// Loads the tracks of `asset` and runs `completion` on the main queue with its first video
/// track, or absent when it has none or the loading failed. The load keeps the asset until then.
void loadFirstVideoTrack(const std::shared_ptr<media::Asset>& asset,
                         std::function<void(std::optional<media::AssetTrack>)> completion);

}  // namespace zuvo
