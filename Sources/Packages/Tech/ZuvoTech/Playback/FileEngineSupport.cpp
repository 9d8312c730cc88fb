/*
 * Stateless helpers that check a file's metadata, find its video track, stop an item's work and
 * apply a volume. Work that finishes later keeps its own hold on what it needs: the volume report
 * holds the engine weakly, the track load holds its asset strongly.
 */
#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"

namespace zuvo {

const std::vector<std::string>& fileAutomaticallyLoadedAssetKeys() {
    static const std::vector<std::string> keys{media::Asset::keyPlayable, media::Asset::keyDuration,
                                               media::Asset::keyCommonMetadata};
    return keys;
}

void cancelCurrentItemWork(media::Player& player) {
    if (auto current = player.currentItem()) {
        // The item stays in the player; only its pending seeks and its asset's loading end.
        current->cancelPendingSeeks();
        current->asset()->cancelLoading();
    }
}

void applyVolume(std::weak_ptr<Tech> engine, media::Player& player, TechSystemVolume& systemVolume, float volume) {
    player.setVolume(volume);
    systemVolume.changeSystemVolume(volume, [weak = std::move(engine)] {
        auto self = weak.lock();
        if (!self) return;
        // Reads the volume at completion, not the one passed in: after quick writes of 0.3 and
        // 0.8, the first report can already say 0.8.
        if (auto delegate = self->delegate()) delegate->didChangeVolume(self->volume());
    });
}

bool ignoresTimeTick(const TechState& state) {
    return state.is<TechState::Loading>() || state.isError() || state.is<TechState::Uninitialized>() ||
           state.is<TechState::Idle>();
}

MetadataOutcome checkMetadata(const media::Asset& asset, const Logger& log) {
    auto status = asset.statusOfValue(media::Asset::keyCommonMetadata);
    if (status.status == media::KeyValueStatus::loaded) {
        log.info("ZuvoTech.download.end", {asset.url().absoluteString()});
        return {true, nullptr};
    }
    if (status.error) {
        log.error("ZuvoTech.download.error", {status.error->localizedDescription()});
        return {false, status.error};
    }
    // Not loaded, yet no error: nothing is logged, and the caller gets `loaded` false with a null
    // error.
    return {};
}

void loadFirstVideoTrack(const std::shared_ptr<media::Asset>& asset,
                         std::function<void(std::optional<media::AssetTrack>)> completion) {
    // The load keeps the asset until it answers (an asset loads all its keys at once).
    asset->loadValuesAsynchronously({media::Asset::keyTracks}, [asset, completion = std::move(completion)] {
        // A failed track load and a file without video look the same to the caller: absent.
        if (asset->statusOfValue(media::Asset::keyTracks).status != media::KeyValueStatus::loaded) {
            return completion(std::nullopt);
        }
        auto tracks = asset->tracks(media::MediaType::video);
        completion(tracks.empty() ? std::nullopt : std::optional(tracks.front()));
    });
}

}  // namespace zuvo
