#pragma once

#include "Public/PlayerView/ZuvoPlayerViewBuilder.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"

#include <memory>
#include <vector>

namespace zuvo::test {

/// Attaches ready-made plugins to `player` the way a host can, through the view builder: no
/// default records, no skin, all at one level so that they keep their order.
inline void attachPlugins(const std::shared_ptr<ZuvoPlayer>& player, const std::vector<PlayerPluginPtr>& plugins) {
    std::vector<PluginRecord> records;
    for (const auto& plugin : plugins) {
        auto make = [plugin](const PlayerPtr&, const EventTransmittablePtr&, const PlayerPluginSettingsPtr&) { return plugin; };
        records.emplace_back(PlayerPluginKind{"attached", make}, PluginRecord::Priority::ui(0));
    }
    ZuvoPlayerViewBuilder().clearPlugins().defaultSkin(false).attach(records).build(player);
}

}  // namespace zuvo::test
