#pragma once

#include "Public/PlayerView/PluginRecord.h"
#include "Public/PlayerView/ZuvoPlayerView.h"

#include <memory>
#include <vector>

namespace zuvo {

class ZuvoPlayer;

/// Assembles a player view: starts from the kit's default plugins (statistics, blackout,
/// activity indicator, subtitles, error overlay), lets the host add or clear plugins and choose
/// the default skin, then makes the plugins for a player in priority order. Each call returns
/// the builder, so calls chain. Used on the main thread: `build` from another thread is refused
/// (the error line "ZuvoPlayer.thread.wrong" and no view).
class ZuvoPlayerViewBuilder {
public:
    ZuvoPlayerViewBuilder();

    /// Settings handed to the default skin; absent unless set.
    PlayerPluginSettingsPtr defaultSkinSettings;
    bool useDefaultSkin = true;
    /// The plugins to make, in the order added.
    std::vector<PluginRecord> plugins;

    ZuvoPlayerViewBuilder& clearPlugins();
    ZuvoPlayerViewBuilder& attach(const std::vector<PluginRecord>& records);
    ZuvoPlayerViewBuilder& defaultSkin(bool use);
    ZuvoPlayerViewBuilder& defaultSkin(PlayerPluginSettingsPtr settings);

    /// Makes the plugins, with the default skin's record when it is used, in ascending priority
    /// (equal priorities in list order) with the player and its event bus, appends them to the
    /// player's plugins, and returns a new view of the player. Building again for the same
    /// player replaces the plugins this builder made for it before, so nothing is made twice.
    std::shared_ptr<ZuvoPlayerView> build(const std::shared_ptr<ZuvoPlayer>& player);

private:
    std::vector<PluginRecord> recordsToBuild() const;
    void dropPreviousBuild(ZuvoPlayer& player);

    std::weak_ptr<ZuvoPlayer> builtFor_;
    std::vector<std::weak_ptr<PlayerPlugin>> built_;
};

}  // namespace zuvo
