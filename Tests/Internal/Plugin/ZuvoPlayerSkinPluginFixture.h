#pragma once

#include "Internal/Plugin/ZuvoPlayerSkinPlugin.h"
#include "Packages/ZuvoEventBus/ZuvoEventBus.h"
#include "Platform/UI/Window.h"
#include "Support/FakePlayer.h"
#include "Support/LayoutDeviceScope.h"
#include "Support/VirtualTimeTest.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace zuvo::test {

/// A skin plugin over a fake player in a phone-sized window, on the virtual clock, with a
/// record of the host's callbacks and of the skin's bus announcements.
class SkinPluginTest : public VirtualTimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes the plugin with every host callback, or with `settings` when given.
    void makePlugin(PlayerPluginSettingsPtr settings = nullptr, bool withCallbacks = true);
    /// Lays the window out and runs what is due now.
    void settle();
    /// Lets `seconds` pass on the virtual clock, then settles.
    void wait(double seconds) {
        advance(seconds);
        settle();
    }
    void sendState(const PlayerState& state);
    /// `ready` at `position` of an item of `duration`, with the player's duration and buffer set to match.
    void ready(double position, std::optional<double> duration, double cache = 1e9);
    void tap(ui::Point point);
    /// A tap on an empty part of the skin.
    void tapBackground() { tap({187, 20}); }
    void tapView(const ui::View& view);
    bool controlsVisible() const;
    ZuvoPlaybackControlsView& controls() const;

    LayoutDeviceScope device{DeviceType::iphone};
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    std::shared_ptr<ZuvoEventBus> bus = std::make_shared<ZuvoEventBus>("skin-test");
    std::shared_ptr<ui::Window> window = ui::Window::create({375, 211});
    std::shared_ptr<ZuvoPlayerSkinPlugin> plugin;
    std::vector<std::string> hostCalls;
    std::vector<ui::Length> margins;
    std::vector<bool> panelVisibility;

private:
    CancellableSet busReceivers_;
};

}  // namespace zuvo::test
