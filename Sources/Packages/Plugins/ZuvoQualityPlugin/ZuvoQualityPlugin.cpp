/*
 * Turns the qualities published by the player into a settings submenu and hands a chosen one back
 * to the player. Each published list rebuilds menu_ as a whole, while the active mark is not
 * stored: an entry asks isCurrent whenever it is queried. The menu is empty until the first list
 * arrives.
 */
#include "Packages/Plugins/ZuvoQualityPlugin/ZuvoQualityPlugin.h"

#include "Core/ZuvoFoundation/Extensions/NumberDescription.h"
#include "Core/ZuvoFoundation/Extensions/UUID.h"
#include "Core/ZuvoLocalization/ZuvoLocalization.h"

namespace zuvo {
namespace {

// Built on first use and then shared by all instances of the plugin; no language is passed, so the
// player's locale plays no part.
const ZuvoLocalization& appTexts() {
    static const ZuvoLocalization texts(ZuvoLocalization::BundleLevel::app, std::nullopt);
    return texts;
}

}  // namespace

ZuvoQualityPlugin::PluginSettingsRecord::PluginSettingsRecord(PlayerQualityRecordPtr quality, long index,
                                                              std::string title, PlayerSettingsElementRecord element,
                                                              std::function<bool()> isCurrent)
    : quality(std::move(quality)), id_(makeUUIDString()), index_(index), title_(std::move(title)),
      element_(std::move(element)), isCurrent_(std::move(isCurrent)) {}

std::shared_ptr<ZuvoQualityPlugin> ZuvoQualityPlugin::create(const PlayerPtr& player, const EventTransmittablePtr&,
                                                             const PlayerPluginSettingsPtr& settings) {
    auto own = dynamic_cast<const Settings*>(settings.get());
    auto plugin = std::make_shared<ZuvoQualityPlugin>(player, own ? own->mapper : nullptr);
    player->qualities()
        .sink([weak = std::weak_ptr(plugin)](const std::vector<PlayerQualityRecordPtr>& records) {
            if (auto self = weak.lock()) self->updateMenu(records);
        })
        .store(plugin->cancellables_);
    return plugin;
}

ZuvoQualityPlugin::ZuvoQualityPlugin(const PlayerPtr& player, std::shared_ptr<const QualityTitleMapper> mapper)
    : player_(player), qualityMapper_(std::move(mapper)) {}

std::optional<std::string> ZuvoQualityPlugin::map(const PlayerQualityRecord& quality) const {
    const Size size = quality.resolution();
    return describeNumber(size.width) + " x " + describeNumber(size.height) + " (" +
           std::to_string(quality.bandwidth()) + ")";
}

void ZuvoQualityPlugin::updateMenu(const std::vector<PlayerQualityRecordPtr>& records) {
    // Falls back to the plugin's own map, which always returns a title, so no quality is left out
    // then.
    const QualityTitleMapper& mapper = qualityMapper_ ? *qualityMapper_ : static_cast<const QualityTitleMapper&>(*this);
    std::vector<PlayerSettingsRecordPtr> entries;
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto title = mapper.map(*records[i]);
        if (!title) continue;
        auto action = PlayerSettingsElementRecord::action([weak = weak_from_this()](const PlayerSettingsRecord& chosen) {
            if (auto self = weak.lock()) self->choose(chosen);
        });
        // Captures the id rather than the record, and the plugin weakly, since menu_ owns these
        // closures through its entries; once the plugin is gone the entry reads as inactive.
        auto isCurrent = [weak = weak_from_this(), id = records[i]->id()] {
            auto self = weak.lock();
            return self && self->isCurrent(id);
        };
        // The index is the place in records, so skipped qualities leave gaps: with three records
        // and no title for the second, the indexes are 0 and 2.
        entries.push_back(std::make_shared<PluginSettingsRecord>(records[i], static_cast<long>(i), std::move(*title),
                                                                 std::move(action), std::move(isCurrent)));
    }
    // The parent entry is set even when no quality has a title, with an empty submenu.
    menu_ = {std::make_shared<PluginSettingsRecord>(nullptr, -1, appTexts()["Settings.quality"],
                                                    PlayerSettingsElementRecord::submenu(std::move(entries)))};
}

bool ZuvoQualityPlugin::isCurrent(const std::string& id) const {
    auto player = player_.lock();
    auto current = player ? player->currentQuality().value() : nullptr;
    return current && current->id() == id;
}

void ZuvoQualityPlugin::choose(const PlayerSettingsRecord& chosen) const {
    auto record = dynamic_cast<const PluginSettingsRecord*>(&chosen);
    if (!record || !record->quality) return;
    // The menu needs no rebuild here, because the entries look up the current quality when asked.
    if (auto player = player_.lock()) player->select(record->quality);
}

}  // namespace zuvo
