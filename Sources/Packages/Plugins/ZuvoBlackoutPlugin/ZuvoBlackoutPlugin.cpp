/*
 * Ties the shade's opacity to an event on the bus, received on the main queue. The plugin owns the
 * subscription, so the handler holds it weakly to avoid a cycle.
 */
#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoBlackoutPlugin.h"

#include "Core/Dispatch/MainQueue.h"

namespace zuvo {

std::shared_ptr<ZuvoBlackoutPlugin> ZuvoBlackoutPlugin::create(const PlayerPtr&, const EventTransmittablePtr& eventBus,
                                                               const PlayerPluginSettingsPtr&) {
    auto plugin = std::make_shared<ZuvoBlackoutPlugin>();
    eventBus
        ->receiveArgument(panelVisibilityEvent, dispatch::mainQueue(),
                          [weak = std::weak_ptr(plugin)](const std::any& argument) {
                              auto self = weak.lock();
                              // The pointer form of `any_cast` gives null for an argument of
                              // another type instead of throwing, so such events are ignored.
                              if (auto visible = std::any_cast<bool>(&argument); self && visible) self->show(*visible);
                          })
        .store(plugin->cancellables_);
    return plugin;
}

void ZuvoBlackoutPlugin::show(bool visible) {
    ui::View::animate(0.2, 0, ui::AnimationCurve::easeIn, [&] { view_->setAlpha(visible ? 1 : 0); });
}

}  // namespace zuvo
