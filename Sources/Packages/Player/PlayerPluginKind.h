#pragma once

#include "Packages/Player/PlayerPlugin.h"
#include "Core/ZuvoFoundation/TypeName.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>

namespace zuvo {

/// A kind of plugin: its name and a factory that makes a fresh plugin from the three
/// construction arguments (player, bus, optional settings) each time it is called.
struct PlayerPluginKind {
    using Make = std::function<PlayerPluginPtr(const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                               const PlayerPluginSettingsPtr& settings)>;

    std::string name;
    Make make;

    /// The kind of plugin class `P`, named by its qualified type name. `P` is made by
    /// `P::create(player, eventBus, settings)` when it has one, else by its constructor.
    template <class P>
        requires std::derived_from<P, PlayerPlugin>
    static PlayerPluginKind of() {
        return {qualifiedTypeName<P>(), [](const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                           const PlayerPluginSettingsPtr& settings) -> PlayerPluginPtr {
                    if constexpr (requires { P::create(player, eventBus, settings); }) {
                        return P::create(player, eventBus, settings);
                    } else {
                        return std::make_shared<P>(player, eventBus, settings);
                    }
                }};
    }
};

}  // namespace zuvo
