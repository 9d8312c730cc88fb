#pragma once

#include "Packages/Player/PlayerPlugin.h"
#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo {

/// Offers the content's audio renditions (languages) as one settings-menu entry whose submenu
/// switches the player's audio, the current rendition marked active. Entries are titled by the
/// rendition's name, or its language where it has no name. Without a choice (fewer than two
/// renditions) the menu is empty. The menu follows every state change, when the renditions of a
/// new item or quality become known.
class ZuvoAudioPlugin final : public SettingsPlayerPlugin, public std::enable_shared_from_this<ZuvoAudioPlugin> {
public:
    /// One menu entry: the top entry (a submenu) or one rendition (an action).
    struct PluginSettingsRecord final : PlayerSettingsRecord {
        PluginSettingsRecord(std::optional<PlayerAudioTrack> track, long index, std::string title,
                             PlayerSettingsElementRecord element);
        std::string id() const override { return id_; }
        long index() const override { return index_; }
        bool isActive() const override { return track && track->isCurrent; }
        std::string group() const override { return "Audio"; }
        std::string title() const override { return title_; }
        PlayerSettingsElementRecord element() const override { return element_; }

        const std::optional<PlayerAudioTrack> track;

    private:
        std::string id_;
        long index_;
        std::string title_;
        PlayerSettingsElementRecord element_;
    };

    static std::shared_ptr<ZuvoAudioPlugin> create(const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                                   const PlayerPluginSettingsPtr& settings);
    explicit ZuvoAudioPlugin(const PlayerPtr& player);

    std::vector<PlayerSettingsRecordPtr> menu() const override { return menu_; }

private:
    void updateMenu();
    /// Selects the entry's track, then marks it: an in-place switch changes no state.
    void choose(const PlayerSettingsRecord& chosen);

    std::weak_ptr<Player> player_;
    CancellableSet cancellables_;
    std::vector<PlayerSettingsRecordPtr> menu_;
};

}  // namespace zuvo
