#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Core/ZuvoLocalization/ZuvoLocalization.h"
#include "Packages/Player/PlayerPlugin.h"
#include "Packages/ZuvoUI/InfoView/ErrorView.h"

namespace zuvo {

/// Covers the player with a black panel and the localized message of an error state, in the
/// player's language; the panel hides when a later load starts (`loading` or `ready`).
class ZuvoPlayerErrorPlugin final : public ViewablePlayerPlugin,
                                    public std::enable_shared_from_this<ZuvoPlayerErrorPlugin> {
public:
    static std::shared_ptr<ZuvoPlayerErrorPlugin> create(const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                                         const PlayerPluginSettingsPtr& settings);

    std::shared_ptr<ui::View> view() const override { return errorView; }

    /// The message for an error, from the kit's texts.
    std::string text(const PlayerError& error) const;

    explicit ZuvoPlayerErrorPlugin(std::optional<PlayerLocale> locale);

    const std::shared_ptr<ErrorView> errorView = std::make_shared<ErrorView>();
    const ZuvoLocalization loc;

private:
    void handleState(const PlayerState& state);
    void handleError(const PlayerError& error);

    CancellableSet cancellables_;
};

}  // namespace zuvo
