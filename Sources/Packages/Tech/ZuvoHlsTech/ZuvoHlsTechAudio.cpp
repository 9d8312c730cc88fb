/*
 * Reads the audio tracks out of the selected quality's in-memory master and switches between them.
 * No list is kept: each call parses the master's text again. A switch first looks up the id among
 * those tracks, then passes the choice to the masters, and only then turns to the player.
 */
#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"

#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsMasterLines.h"

#include <algorithm>

namespace zuvo {

namespace {

std::string trackId(const HlsMasterLines::Rendition& rendition) { return rendition.language + ":" + rendition.name; }

/// One track per name and language (groups of several bitrates repeat them); the first default
/// one is current, or else the first.
std::vector<TechAudioTrack> tracksOf(const HlsMasterLines& lines) {
    std::vector<TechAudioTrack> tracks;
    bool current = false;
    for (const auto& rendition : lines.renditions()) {
        if (rendition.type != "AUDIO") continue;
        const std::string id = trackId(rendition);
        auto known = std::find_if(tracks.begin(), tracks.end(), [&](const TechAudioTrack& t) { return t.id == id; });
        // A second bitrate group that repeats "en:English" finds the track already there and adds
        // nothing.
        if (known == tracks.end()) known = tracks.insert(tracks.end(), {id, rendition.name, rendition.language, false});
        // Only the first default counts; it may be a repeat, and then it marks the track added
        // earlier.
        if (rendition.isDefault && !current) current = known->isCurrent = true;
    }
    if (!current && !tracks.empty()) tracks.front().isCurrent = true;
    return tracks;
}

}  // namespace

std::shared_ptr<HlsAssetMasterResourseLoader> ZuvoHlsTech::masterOf(const HlsTechQualityPtr& quality) {
    if (!quality) return nullptr;
    // Null also when the asset's delegate is of another kind; callers treat both cases alike.
    return std::dynamic_pointer_cast<HlsAssetMasterResourseLoader>(quality->hlsAsset()->delegate());
}

std::vector<TechAudioTrack> ZuvoHlsTech::audioTracks() const {
    const auto master = masterOf(selectedQuality_);
    if (!master) return {};
    const auto data = master->data();
    // The text handed to the parser is a view into `data`, which has to outlive the parsing.
    return tracksOf(HlsMasterLines::parse({reinterpret_cast<const char*>(data.data()), data.size()}));
}

TechAudioSwitch ZuvoHlsTech::selectAudioTrack(const std::string& id) {
    const auto tracks = audioTracks();
    const auto chosen = std::find_if(tracks.begin(), tracks.end(), [&](const TechAudioTrack& t) { return t.id == id; });
    if (chosen == tracks.end()) return TechAudioSwitch::notOffered;
    logger().info("ZuvoTech.audio.changed", {chosen->name, chosen->language});
    // Every quality keeps the choice, so a later quality switch plays the same language.
    for (const auto& quality : availableQualities_) {
        if (auto master = masterOf(quality)) master->chooseAudio(chosen->name, chosen->language);
    }
    if (core_.player->selectAudio(chosen->language, chosen->name)) return TechAudioSwitch::inPlace;
    core_.player->pause();
    // The quality is not null here, since the chosen track came from its master, and that master
    // already carries the choice when the reload reads it.
    onMainQueue([quality = selectedQuality_](ZuvoHlsTech& self) { self.switchQuality(quality); });
    return TechAudioSwitch::reloading;
}

}  // namespace zuvo
