#pragma once

#include "Packages/Player/Player.h"
#include "Packages/Player/PlayerPluginSettings.h"
#include "Packages/Player/PlayerSettingsRecord.h"
#include "Packages/ZuvoEventBus/EventTransmittable.h"

#include <memory>
#include <vector>

namespace zuvo {

namespace ui {
class View;
}  // namespace ui

/// Something attached to a player: drawn over the video, or following playback. A plugin is
/// made from its kind (`PlayerPluginKind`) with the player, which it keeps only weakly, the
/// player's event bus, through which it talks to other plugins, and its settings record, if
/// the host gave one. Plugins are made and used on the main queue.
class PlayerPlugin {
public:
    virtual ~PlayerPlugin() = default;
};

/// A plugin with one root view that the player view lays over the video.
class ViewablePlayerPlugin : public virtual PlayerPlugin {
public:
    virtual std::shared_ptr<ui::View> view() const = 0;
    /// The device turned; does nothing unless the plugin lays itself out by orientation.
    virtual void changeGeometry(bool portrait) {}
};

/// A plugin that contributes entries to the player's settings menu.
class SettingsPlayerPlugin : public virtual PlayerPlugin {
public:
    virtual std::vector<PlayerSettingsRecordPtr> menu() const = 0;
};

using PlayerPluginPtr = std::shared_ptr<PlayerPlugin>;

}  // namespace zuvo
