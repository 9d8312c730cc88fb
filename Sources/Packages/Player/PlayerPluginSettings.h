#pragma once

#include <memory>

namespace zuvo {

/// Marker of a plugin's settings record.
class PlayerPluginSettings {
public:
    virtual ~PlayerPluginSettings() = default;
};

using PlayerPluginSettingsPtr = std::shared_ptr<const PlayerPluginSettings>;

/// The record as the plugin's own settings type `S`, or `defaults` when it is absent or of
/// another type.
template <class S>
S settingsOr(const PlayerPluginSettingsPtr& settings, S defaults) {
    if (auto* own = dynamic_cast<const S*>(settings.get())) return *own;
    return defaults;
}

}  // namespace zuvo
