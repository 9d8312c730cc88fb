#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Packages/Player/PlayerPlugin.h"
#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoBlackoutView.h"

namespace zuvo {

/// Shows the blackout shade while the skin's controls are shown: it fades in or out (0.2 s)
/// on each "ZuvoBlackoutPlugin.Panel.isVisible" event whose argument is a Boolean. Visible
/// until the first event.
class ZuvoBlackoutPlugin final : public ViewablePlayerPlugin, public std::enable_shared_from_this<ZuvoBlackoutPlugin> {
public:
    static constexpr const char* panelVisibilityEvent = "ZuvoBlackoutPlugin.Panel.isVisible";

    static std::shared_ptr<ZuvoBlackoutPlugin> create(const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                                      const PlayerPluginSettingsPtr& settings);

    std::shared_ptr<ui::View> view() const override { return view_; }

    ZuvoBlackoutPlugin() = default;

private:
    void show(bool visible);

    CancellableSet cancellables_;
    std::shared_ptr<ZuvoBlackoutView> view_ = std::make_shared<ZuvoBlackoutView>();
};

}  // namespace zuvo
