/*
 * Builds the audio settings menu from the player's tracks and passes a chosen entry back to the
 * player. create subscribes updateMenu to the player's state; each run replaces menu_ as a whole,
 * and a chosen entry leads through choose to the player and back into updateMenu. The plugin holds
 * the player weakly, so each use locks it first.
 */
#include "Packages/Plugins/ZuvoAudioPlugin/ZuvoAudioPlugin.h"

#include "Core/ZuvoFoundation/Extensions/UUID.h"
#include "Core/ZuvoLocalization/ZuvoLocalization.h"

namespace zuvo {

namespace {

std::string titleOf(const PlayerAudioTrack& track) { return track.name.empty() ? track.language : track.name; }

std::string menuTitle(std::optional<PlayerLocale> locale) {
    std::optional<std::string> language;
    if (locale) language = locale->rawValue();
    return ZuvoLocalization(ZuvoLocalization::BundleLevel::package, language)["Settings.audio"];
}

}  // namespace

ZuvoAudioPlugin::PluginSettingsRecord::PluginSettingsRecord(std::optional<PlayerAudioTrack> track, long index,
                                                            std::string title, PlayerSettingsElementRecord element)
    : track(std::move(track)), id_(makeUUIDString()), index_(index), title_(std::move(title)),
      element_(std::move(element)) {}

std::shared_ptr<ZuvoAudioPlugin> ZuvoAudioPlugin::create(const PlayerPtr& player, const EventTransmittablePtr&,
                                                         const PlayerPluginSettingsPtr&) {
    auto plugin = std::make_shared<ZuvoAudioPlugin>(player);
    // The plugin stores this subscription itself, so a strong capture would form a cycle and keep
    // it alive.
    player->state()
        .sink([weak = std::weak_ptr(plugin)](const PlayerState&) {
            if (auto self = weak.lock()) self->updateMenu();
        })
        .store(plugin->cancellables_);
    return plugin;
}

ZuvoAudioPlugin::ZuvoAudioPlugin(const PlayerPtr& player) : player_(player) {}

void ZuvoAudioPlugin::updateMenu() {
    auto player = player_.lock();
    const auto tracks = player ? player->audioTracks() : std::vector<PlayerAudioTrack>{};
    // An expired player yields no tracks and leaves here too, so player is not null further down.
    if (tracks.size() < 2) {
        menu_.clear();
        return;
    }
    std::vector<PlayerSettingsRecordPtr> entries;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        auto action = PlayerSettingsElementRecord::action([weak = weak_from_this()](const PlayerSettingsRecord& chosen) {
            if (auto self = weak.lock()) self->choose(chosen);
        });
        entries.push_back(std::make_shared<PluginSettingsRecord>(tracks[i], static_cast<long>(i), titleOf(tracks[i]),
                                                                 std::move(action)));
    }
    // The parent entry has index -1 and no track, so it is never active and choose ignores it.
    menu_ = {std::make_shared<PluginSettingsRecord>(std::nullopt, -1, menuTitle(player->locale()),
                                                    PlayerSettingsElementRecord::submenu(std::move(entries)))};
}

void ZuvoAudioPlugin::choose(const PlayerSettingsRecord& chosen) {
    auto record = dynamic_cast<const PluginSettingsRecord*>(&chosen);
    if (!record || !record->track) return;
    if (auto player = player_.lock()) player->selectAudioTrack(record->track->id);
    // isActive reads the track copy stored in each record, so the records must be rebuilt to move
    // the mark. This comes last because it replaces the records, chosen possibly among them.
    updateMenu();
}

}  // namespace zuvo
