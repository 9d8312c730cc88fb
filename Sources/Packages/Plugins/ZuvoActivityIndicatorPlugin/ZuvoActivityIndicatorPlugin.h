#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Packages/Player/PlayerPlugin.h"
#include "Packages/Plugins/ZuvoActivityIndicatorPlugin/ZuvoLoaderView.h"

namespace zuvo {

/// Shows the spinner while the player loads, seeks or waits for data: by state, and on
/// `ready` while the buffered position has not passed the current time.
class ZuvoActivityIndicatorPlugin final : public ViewablePlayerPlugin,
                                          public std::enable_shared_from_this<ZuvoActivityIndicatorPlugin> {
public:
    static std::shared_ptr<ZuvoActivityIndicatorPlugin> create(const PlayerPtr& player,
                                                               const EventTransmittablePtr& eventBus,
                                                               const PlayerPluginSettingsPtr& settings);

    std::shared_ptr<ui::View> view() const override { return loader; }

    /// The buffered position has not passed the current time (and playback has not completed).
    bool needsBufferization = false;
    const std::shared_ptr<ZuvoLoaderView> loader = std::make_shared<ZuvoLoaderView>();

    ZuvoActivityIndicatorPlugin() = default;

private:
    void setupSubscribers(const PlayerPtr& player);
    void handleState(const PlayerState& state);

    CancellableSet cancellables_;
};

}  // namespace zuvo
