#pragma once

#include "Core/Dispatch/WorkItem.h"
#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Packages/Player/Player.h"
#include "Packages/Player/PlayerPlugin.h"
#include "Packages/ZuvoEventBus/EventTransmittable.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/ZuvoPlayerSkinView.h"
#include "Platform/UI/Gestures/GestureRecognizer.h"

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

/// The default skin: follows the player, rebuilds its skin view on every `ready` and when the
/// device class the interface is laid out for changes (`LayoutDevice`), shows the
/// controls on a tap and hides them 2.5 seconds later while playing, passes the controls'
/// actions to the player and to the host's callbacks, and tells the other plugins over the
/// bus whether its panel is visible and how much room it takes at the bottom.
class ZuvoPlayerSkinPlugin : public ViewablePlayerPlugin,
                             public ZuvoPlayerSkinViewDelegate,
                             public std::enable_shared_from_this<ZuvoPlayerSkinPlugin> {
public:
    /// The host's callbacks; each one present enables its button.
    struct Settings : PlayerPluginSettings {
        Settings(std::function<void()> onSettings = {}, std::function<void(bool)> onPip = {},
                 std::function<void(bool)> onFullscreen = {})
            : onSettings(std::move(onSettings)), onPip(std::move(onPip)), onFullscreen(std::move(onFullscreen)) {}

        /// The settings button was tapped.
        std::function<void()> onSettings;
        /// Called with true when the user asks for picture in picture.
        std::function<void(bool)> onPip;
        /// Called with true on entering and false on leaving full screen; also enables
        /// full screen by rotation.
        std::function<void(bool)> onFullscreen;
    };

    /// The room below the skin's timeline, a `ui::Length` (double) argument.
    static inline const std::string bottomPanelMarginEvent = "ZuvoSubtitlePlugin.BottomPanel.margin";
    /// Whether the skin's main elements are shown, a `bool` argument.
    static inline const std::string panelVisibilityEvent = "ZuvoBlackoutPlugin.Panel.isVisible";
    /// Seconds the controls stay up after they were shown while playing.
    static constexpr double autoHideDelay = 2.5;
    /// Seconds after the first `playing` following a `ready` during which a pause by the
    /// player leaves the playback button alone.
    static constexpr double throttleInterval = 1;

    static std::shared_ptr<ZuvoPlayerSkinPlugin> create(const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                                        const PlayerPluginSettingsPtr& settings);

    std::shared_ptr<ui::View> view() const override { return view_; }
    void changeGeometry(bool portrait) override;

    // ZuvoPlayerSkinViewDelegate
    void playbackButtonPressed(ZuvoPlaybackButtonType type) override;
    void seekButtonPressed(ZuvoSeekButtonType type) override;
    void settingsTapped() override;
    void viewModeChanged(ZuvoViewMode to) override;
    void volumeChanged(float value) override;
    void timelineDidChange(const ZuvoSliderState& state) override;

    /// The skin state the controls show for a player state, judged with the player's current
    /// buffered position and time.
    static ZuvoPlayerSkinState mapToSkinState(const PlayerState& state, const Player& player);
    /// A new skin view for the player as it is now.
    static std::shared_ptr<ZuvoPlayerSkinView> createSkin(ZuvoViewMode viewMode, const Player& player,
                                                          const Settings& settings, ZuvoContentUIType contentType,
                                                          std::optional<ZuvoPlayerSkinTimeModel> time,
                                                          const std::weak_ptr<ZuvoPlayerSkinViewDelegate>& delegate);

    ZuvoViewMode viewMode = ZuvoViewMode::normal;
    const std::shared_ptr<ZuvoPlayerSkinView>& skin() const { return skin_; }
    const Settings& settings() const { return settings_; }
    bool isTimelineSliderMoving() const { return isTimelineSliderMoving_; }
    bool isThrottling() const { return timerCancellable_.has_value(); }
    /// A hide job is held: scheduled, or kept unscheduled while the controls stay up.
    bool hasHideJob() const { return timeoutItem_ != nullptr; }

    ZuvoPlayerSkinPlugin(const PlayerPtr& player, const EventTransmittablePtr& eventBus, Settings settings);

private:
    void subscribe();
    void stateChanged(const PlayerState& state);
    void handleReadyState(double position, std::optional<double> duration);
    /// A skin for the class laid out for now, showing the player as it is.
    void rebuildSkin();
    void setupSkinListeners(ZuvoPlayerSkinView& skin);
    void changeSkin(const PlayerState& state);
    void changeSkinTime(double time);
    void launchThrottling();
    void startAnimation(bool afterTap);
    bool shouldNotAutoHideAfterShowTap() const;
    void cancelHide();
    void setTimelineSliderMoving(bool moving);
    std::weak_ptr<ZuvoPlayerSkinPlugin> weak() { return weak_from_this(); }

    std::shared_ptr<ui::View> view_;
    std::weak_ptr<Player> player_;
    EventTransmittablePtr eventBus_;
    CancellableSet cancellables_;
    /// The current skin's two bus announcements; replaced with the skin.
    CancellableSet skinCancellables_;
    std::optional<AnyCancellable> timerCancellable_;
    std::optional<ZuvoContentUIType> contentType_;
    std::shared_ptr<ZuvoPlayerSkinView> skin_;
    Settings settings_;
    bool isAfterReady_ = false;
    dispatch::WorkItemPtr timeoutItem_;
    bool isTimelineSliderMoving_ = false;
};

}  // namespace zuvo
