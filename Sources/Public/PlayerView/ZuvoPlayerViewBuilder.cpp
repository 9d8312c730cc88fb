/*
 * Turns a list of plugin records into live plugins for a player and returns a view over them. The
 * setters only edit public fields; nothing is made until build, which drops its earlier plugins,
 * sorts a copy of the records, makes each plugin and hands the results to the player. The builder
 * keeps weak references to that player and its plugins, which is how a later build knows what to
 * replace.
 */
#include "Public/PlayerView/ZuvoPlayerViewBuilder.h"

#include "Internal/Plugin/ZuvoPlayerSkinPlugin.h"
#include "Packages/Plugins/ZuvoActivityIndicatorPlugin/ZuvoActivityIndicatorPlugin.h"
#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoBlackoutPlugin.h"
#include "Packages/Plugins/ZuvoStatisticsPlugin/ZuvoStatisticsPlugin.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/ZuvoSubtitlePlugin.h"
#include "Public/Plugin/ZuvoPlayerErrorPlugin.h"
#include "Public/ZuvoPlayer/MainThreadCheck.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"

#include <algorithm>
#include <utility>

namespace zuvo {

using Priority = PluginRecord::Priority;

ZuvoPlayerViewBuilder::ZuvoPlayerViewBuilder()
    : plugins{
          PluginRecord(PlayerPluginKind::of<ZuvoStatisticsPlugin>(), Priority::system()),
          PluginRecord(PlayerPluginKind::of<ZuvoBlackoutPlugin>(), Priority::ui(750)),
          PluginRecord(PlayerPluginKind::of<ZuvoActivityIndicatorPlugin>(), Priority::ui(900)),
          PluginRecord(PlayerPluginKind::of<ZuvoSubtitlePlugin>(), Priority::ui(850)),
          PluginRecord(PlayerPluginKind::of<ZuvoPlayerErrorPlugin>(), Priority::ui(1000)),
      } {}

// The default skin is no entry of this list, so it is still built unless defaultSkin(false) is
// called too.
ZuvoPlayerViewBuilder& ZuvoPlayerViewBuilder::clearPlugins() {
    plugins.clear();
    return *this;
}

ZuvoPlayerViewBuilder& ZuvoPlayerViewBuilder::attach(const std::vector<PluginRecord>& records) {
    plugins.insert(plugins.end(), records.begin(), records.end());
    return *this;
}

ZuvoPlayerViewBuilder& ZuvoPlayerViewBuilder::defaultSkin(bool use) {
    useDefaultSkin = use;
    return *this;
}

ZuvoPlayerViewBuilder& ZuvoPlayerViewBuilder::defaultSkin(PlayerPluginSettingsPtr settings) {
    defaultSkinSettings = std::move(settings);
    return *this;
}

std::shared_ptr<ZuvoPlayerView> ZuvoPlayerViewBuilder::build(const std::shared_ptr<ZuvoPlayer>& player) {
    if (!isOnMainThread("build")) return nullptr;
    // The player is dereferenced here, so it must not be null.
    dropPreviousBuild(*player);
    std::vector<PluginRecord> sorted = recordsToBuild();
    // The view stacks plugins in this order: blackout 750, subtitles 850, activity indicator 900,
    // skin 950, then the error panel 1000 over them.
    std::stable_sort(sorted.begin(), sorted.end());
    const PlayerPtr asPlayer = player;
    builtFor_ = player;
    std::vector<PlayerPluginPtr> made;
    for (const auto& record : sorted) {
        // A kind may make no plugin; a null result is skipped, so the player's list gets no null
        // from here.
        if (auto plugin = record.plugin.make(asPlayer, player->eventBus(), record.settings)) made.push_back(std::move(plugin));
    }
    // Must come before the move on the next line, which gives the list away.
    built_.assign(made.begin(), made.end());
    player->attachPlugins(std::move(made));
    return ZuvoPlayerView::create(player);
}

std::vector<PluginRecord> ZuvoPlayerViewBuilder::recordsToBuild() const {
    std::vector<PluginRecord> records = plugins;
    // Added to the copy, so repeated builds do not pile up skin records in the public list.
    if (useDefaultSkin)
        records.emplace_back(PlayerPluginKind::of<ZuvoPlayerSkinPlugin>(), Priority::ui(950), defaultSkinSettings);
    return records;
}

void ZuvoPlayerViewBuilder::dropPreviousBuild(ZuvoPlayer& player) {
    // The old list is emptied even when the player differs; plugins made for another player stay
    // with it.
    auto previous = std::exchange(built_, {});
    // A destroyed player locks to null and so never matches, even if the new one reuses its
    // address.
    if (builtFor_.lock().get() != &player) return;
    auto madeBefore = [&](const PlayerPluginPtr& plugin) {
        return std::any_of(previous.begin(), previous.end(), [&](const auto& made) { return made.lock() == plugin; });
    };
    player.detachPlugins(madeBefore);
}

}  // namespace zuvo
