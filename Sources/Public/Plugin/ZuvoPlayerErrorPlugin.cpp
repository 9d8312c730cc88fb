/*
 * Shows or hides an error panel by following the player's state. The factory subscribes to the
 * state on the main queue; an error state is turned into a localized text and shown, while loading
 * and ready hide the panel. Other states leave it as it is.
 */
#include "Public/Plugin/ZuvoPlayerErrorPlugin.h"

#include "Core/Dispatch/MainQueue.h"

namespace zuvo {
namespace {

std::optional<std::string> languageOf(std::optional<PlayerLocale> locale) {
    if (!locale) return std::nullopt;
    return locale->rawValue();
}

}  // namespace

std::shared_ptr<ZuvoPlayerErrorPlugin> ZuvoPlayerErrorPlugin::create(const PlayerPtr& player,
                                                                     const EventTransmittablePtr&,
                                                                     const PlayerPluginSettingsPtr&) {
    auto plugin = std::make_shared<ZuvoPlayerErrorPlugin>(player->locale());
    // The subscription is stored in the plugin itself, so the callback holds it weakly; a strong
    // capture would form a cycle and keep the plugin alive.
    player->state()
        .receiveOn(dispatch::mainQueue())
        .sink([weak = std::weak_ptr(plugin)](const PlayerState& state) {
            if (auto self = weak.lock()) self->handleState(state);
        })
        .store(plugin->cancellables_);
    return plugin;
}

ZuvoPlayerErrorPlugin::ZuvoPlayerErrorPlugin(std::optional<PlayerLocale> locale)
    : loc(ZuvoLocalization::BundleLevel::package, languageOf(locale)) {
    // Nothing covers the video until the first error arrives.
    errorView->setHidden(true);
}

std::string ZuvoPlayerErrorPlugin::text(const PlayerError& error) const {
    // A format's one argument is a one-element list, written as the list "[value]".
    if (auto unsupported = error.get<PlayerError::Unsupported>()) {
        // The path is quoted inside the brackets: a urlPath of /a.mp4 is written as ["/a.mp4"].
        // The unrecognized type below gets brackets without quotes.
        return formatLocalized(loc["Player.NotSupported.error"], {"[\"" + unsupported->urlPath + "\"]"});
    }
    if (auto unrecognized = error.get<PlayerError::Unrecognized>()) {
        return formatLocalized(loc["Player.NotRecognized.error"], {"[" + unrecognized->type.description() + "]"});
    }
    if (error.is<PlayerError::Loop>()) return loc["Player.Loop.error"];
    // Errors of the remaining kinds, provider failures among them, share this general message.
    return loc["Player.Common.error"];
}

void ZuvoPlayerErrorPlugin::handleState(const PlayerState& state) {
    if (auto error = state.get<PlayerState::Error>()) return handleError(error->error);
    if (state.is<PlayerState::Loading>() || state.is<PlayerState::Ready>()) errorView->setHidden(true);
}

void ZuvoPlayerErrorPlugin::handleError(const PlayerError& error) {
    // The text is set before the panel is shown, so an earlier error's message does not appear.
    errorView->updateView(text(error));
    errorView->setHidden(false);
}

}  // namespace zuvo
