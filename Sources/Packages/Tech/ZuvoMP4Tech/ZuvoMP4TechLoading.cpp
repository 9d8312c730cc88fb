/*
 * Takes an MP4 file from its URL to an item in the player. `load` starts two loads on one asset:
 * the key load, whose answer lets `didLoadKeys` hand the item over, and the track load, whose
 * answer gives the delegate the file's quality. The observers set on the item then move the state
 * on from `loading`.
 */
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"

#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"
#include "Packages/Tech/ZuvoTech/CommonTechQuality.h"
#include "Packages/Tech/ZuvoTech/Playback/TechItemObservers.h"

#include <utility>

namespace zuvo {

void ZuvoMP4Tech::load(const Url& url) {
    // A seek on the previous item may still finish after this; it must find no old state to
    // restore over `loading`.
    stateBeforeSeek_.reset();
    setState(TechState::loading(CommonTechQuality::create()));
    log_.info("ZuvoTech.download.start", {url.absoluteString()});
    auto asset = media::Asset::create(url, media::AssetContentType::file);
    setupPlayer(asset);
    announceQuality(asset);
}

void ZuvoMP4Tech::setupPlayer(const std::shared_ptr<media::Asset>& asset) {
    auto item = media::PlayerItem::create(asset);
    setupObservers(item);
    keyLoad_.start(item, weak_from_this(), log_, &ZuvoMP4Tech::didLoadKeys);
}

void ZuvoMP4Tech::didLoadKeys(const std::shared_ptr<media::PlayerItem>& item) {
    // True once per load and only for the latest asset, so a late answer for a replaced file can't
    // put its item in the player.
    if (!keyLoad_.finish(item->asset())) return;
    core_.player->replaceCurrentItem(item);
    core_.player->setActionAtItemEnd(media::ActionAtItemEnd::pause);
    auto outcome = checkMetadata(*item->asset(), log_);
    if (outcome.loaded) logLoadedTracks(*item->asset());
    // A status that is neither loaded nor failed with an error changes nothing here: the state is
    // kept and the item stays in the player.
    if (outcome.error) setState(TechState::error(TechError::assetStatus(outcome.error)));
}

void ZuvoMP4Tech::logLoadedTracks(const media::Asset& from) const {
    auto tracks = from.tracks();
    log_.debug("ZuvoTech.download.tracks", [tracks] {
        std::string joined;
        for (const auto& track : tracks) joined += (joined.empty() ? "" : ",") + track.debugDescription();
        return std::vector<std::string>{tracks.empty() ? "none" : joined};
    });
}

void ZuvoMP4Tech::announceQuality(const std::shared_ptr<media::Asset>& asset) {
    std::weak_ptr<ZuvoMP4Tech> weak = weak_from_this();
    quality(asset, [weak](std::shared_ptr<const MP4TechQuality> quality) {
        auto self = weak.lock();
        if (!self || !quality) return;
        if (auto delegate = self->core_.delegate.lock()) delegate->didChangeQualities({quality});
    });
}

void ZuvoMP4Tech::quality(const std::shared_ptr<media::Asset>& from,
                          std::function<void(std::shared_ptr<const MP4TechQuality>)> completion) {
    loadFirstVideoTrack(from, [completion = std::move(completion)](std::optional<media::AssetTrack> track) {
        completion(track ? MP4TechQuality::create(track->naturalSize) : nullptr);
    });
}

double ZuvoMP4Tech::buffer(const media::PlayerItem* from) { return bufferedEnd(from); }

}  // namespace zuvo
