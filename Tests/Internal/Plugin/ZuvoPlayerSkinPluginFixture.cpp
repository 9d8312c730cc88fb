/*
 * Builds the scene for the skin tests: a plugin's view pinned to the edges of a window, driven by
 * a fake player, with bus messages and host callbacks gathered in vectors. Helpers that change
 * something end in settle(), so a test can read the views right after them. The bus is listened to
 * from SetUp(), before a plugin exists, so its first announcements are recorded as well.
 */
#include "ZuvoPlayerSkinPluginFixture.h"

namespace zuvo::test {

void SkinPluginTest::SetUp() {
    VirtualTimeTest::SetUp();
    bus->receiveArgument(ZuvoPlayerSkinPlugin::bottomPanelMarginEvent, [this](const std::any& argument) {
        // any_cast needs the exact type: an announcement sent as a plain double instead of
        // ui::Length would throw here.
        margins.push_back(std::any_cast<ui::Length>(argument));
    }).store(busReceivers_);
    bus->receiveArgument(ZuvoPlayerSkinPlugin::panelVisibilityEvent, [this](const std::any& argument) {
        panelVisibility.push_back(std::any_cast<bool>(argument));
    }).store(busReceivers_);
}

void SkinPluginTest::TearDown() {
    plugin.reset();
    busReceivers_.removeAll();
    VirtualTimeTest::TearDown();
}

void SkinPluginTest::makePlugin(PlayerPluginSettingsPtr settings, bool withCallbacks) {
    // Given settings win over the flag. Null settings with the flag off go to the plugin as null.
    if (!settings && withCallbacks) {
        settings = std::make_shared<ZuvoPlayerSkinPlugin::Settings>(
            [this] { hostCalls.push_back("onSettings"); },
            [this](bool on) { hostCalls.push_back(on ? "onPip(true)" : "onPip(false)"); },
            [this](bool on) { hostCalls.push_back(on ? "onFullscreen(true)" : "onFullscreen(false)"); });
    }
    // A second call replaces the plugin but leaves the old root view in the window; tests that
    // loop remove it themselves.
    plugin = ZuvoPlayerSkinPlugin::create(player, bus, settings);
    auto root = plugin->view();
    root->setTranslatesAutoresizingMaskIntoConstraints(false);
    window->addSubview(root);
    ui::LayoutConstraint::activate({root->topAnchor().constraintEqualTo(window->topAnchor()),
                                    root->leadingAnchor().constraintEqualTo(window->leadingAnchor()),
                                    root->trailingAnchor().constraintEqualTo(window->trailingAnchor()),
                                    root->bottomAnchor().constraintEqualTo(window->bottomAnchor())});
    settle();
}

void SkinPluginTest::settle() {
    // Layout can schedule work and that work can call for layout again, so the two alternate. Four
    // rounds is a fixed number, not a check that things are quiet.
    for (int i = 0; i < 4; ++i) {
        window->layoutIfNeeded();
        runUntilIdle();
    }
}

void SkinPluginTest::sendState(const PlayerState& state) {
    player->_state.send(state);
    settle();
}

void SkinPluginTest::ready(double position, std::optional<double> duration, double cache) {
    // These values go in before the state, because a ready is judged by comparing buffer and time.
    // An absent duration is sent as 0, while the state keeps it absent.
    player->_duration.send(duration.value_or(0));
    player->_currentTime.send(position);
    player->_cache.send(cache);
    sendState(PlayerState::ready(position, duration));
}

void SkinPluginTest::tap(ui::Point point) {
    window->sendPointerEvent({ui::PointerEvent::Type::down, point});
    window->sendPointerEvent({ui::PointerEvent::Type::up, point});
    settle();
}

void SkinPluginTest::tapView(const ui::View& view) { tap(view.convertRectTo(view.bounds(), nullptr).center()); }

// Also false when there is no skin.
bool SkinPluginTest::controlsVisible() const {
    return plugin->skin() && plugin->skin()->areMainElementsVisible().value();
}

// Needs a skin, and the reference is good only until another ready replaces that skin.
ZuvoPlaybackControlsView& SkinPluginTest::controls() const { return *plugin->skin()->zuvoPlaybackControls.lock(); }

}  // namespace zuvo::test
