#pragma once

#include "Packages/Player/PlayerPlugin.h"
#include "Packages/Plugins/ZuvoQualityPlugin/QualityTitleMapper.h"
#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

/// Offers the content's qualities as one settings-menu entry whose submenu selects a quality
/// on the player. Titles come from the settings' mapper, or else from the plugin itself
/// ("1280.0 x 720.0 (3500000)"); a quality without a title is left out.
class ZuvoQualityPlugin final : public SettingsPlayerPlugin,
                                public QualityTitleMapper,
                                public std::enable_shared_from_this<ZuvoQualityPlugin> {
public:
    struct Settings final : PlayerPluginSettings {
        explicit Settings(std::shared_ptr<const QualityTitleMapper> mapper) : mapper(std::move(mapper)) {}
        std::shared_ptr<const QualityTitleMapper> mapper;
    };

    /// One menu entry: the top entry (no quality, a submenu) or one quality (an action), active
    /// while `isCurrent` says so (read anew each time, so it follows the player's choice).
    struct PluginSettingsRecord final : PlayerSettingsRecord {
        PluginSettingsRecord(PlayerQualityRecordPtr quality, long index, std::string title,
                             PlayerSettingsElementRecord element, std::function<bool()> isCurrent = {});

        std::string id() const override { return id_; }
        long index() const override { return index_; }
        bool isActive() const override { return isCurrent_ && isCurrent_(); }
        std::string group() const override { return "Qualities"; }
        std::string title() const override { return title_; }
        PlayerSettingsElementRecord element() const override { return element_; }

        const PlayerQualityRecordPtr quality;

    private:
        std::string id_;
        long index_;
        std::string title_;
        PlayerSettingsElementRecord element_;
        std::function<bool()> isCurrent_;
    };

    static std::shared_ptr<ZuvoQualityPlugin> create(const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                                     const PlayerPluginSettingsPtr& settings);

    std::vector<PlayerSettingsRecordPtr> menu() const override { return menu_; }
    std::optional<std::string> map(const PlayerQualityRecord& quality) const override;

    ZuvoQualityPlugin(const PlayerPtr& player, std::shared_ptr<const QualityTitleMapper> mapper);

private:
    void updateMenu(const std::vector<PlayerQualityRecordPtr>& records);
    void choose(const PlayerSettingsRecord& chosen) const;
    /// True while the player's current quality is the one with `id`.
    bool isCurrent(const std::string& id) const;

    std::weak_ptr<Player> player_;
    CancellableSet cancellables_;
    std::shared_ptr<const QualityTitleMapper> qualityMapper_;
    std::vector<PlayerSettingsRecordPtr> menu_;
};

}  // namespace zuvo
