/*
 * Declares the skin's interface in three groups: commands that push player state into the parts,
 * overrides that carry the parts' events out, and two observable values for the surroundings.
 * Instances come from `create`, because building needs a view already owned by a shared pointer.
 * The parts are reached through weak pointers, so a command for a part this content lacks is
 * skipped.
 */
#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Core/ZuvoFoundation/Combine/Value.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/CustomizableArea/CustomizableAreaControlsView.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoPlayerSkinViewModel.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/PlaybackControls/ZuvoPlaybackControlsView.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/LiveIcon.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoTimelineLabelsView.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoTimelineSliderView.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/VerticalSliders/ZuvoVerticalSliderView.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/ZuvoPlayerSkinViewDelegate.h"

#include <memory>
#include <vector>

namespace zuvo {

/// The default skin laid over the video: playback controls in the centre, the timeline with
/// time labels (or the live icon) at the bottom, the settings, picture-in-picture and
/// full-screen buttons at the bottom right, brightness and volume sliders at the sides. It
/// passes every user action to its delegate, fades its elements in and out and publishes
/// whether they are visible and how much room lies below the timeline.
class ZuvoPlayerSkinView : public ui::View,
                           public ZuvoPlaybackControlsViewDelegate,
                           public CustomizableAreaControlsViewDelegate,
                           public ZuvoTimelineSliderViewDelegate,
                           public ZuvoVerticalSliderViewDelegate {
public:
    // Upward shift of the playback controls from the centre outside full screen.
    static inline const std::vector<Constraint> playbackButtonsYInset = {
        Constraint::iPhoneSE(2), Constraint::iPhoneX(1.5), Constraint::iPadSM(0)};
    static inline const std::vector<Constraint> playbackButtonsYInsetFullscreen = {
        Constraint::iPhoneSE(0), Constraint::iPhoneX(16.5), Constraint::iPadSM(0)};
    static inline const std::vector<Constraint> timelineSliderViewHeight = {
        Constraint::iPhoneX(20), Constraint::iPadSM(23), Constraint::iPadL(31)};
    static inline const std::vector<Constraint> timelineSliderViewBottom = {
        Constraint::iPhoneX(13), Constraint::iPadSM(16.5), Constraint::iPadL(25.5)};
    static inline const std::vector<Constraint> timelineLabelsAreaLeft = {
        Constraint::iPhoneX(16), Constraint::iPadSM(16), Constraint::iPadL(24)};
    static inline const std::vector<Constraint> timelineLabelsAreaBottom = {
        Constraint::iPhoneX(21), Constraint::iPadSM(26.5), Constraint::iPadL(39.5)};
    static inline const std::vector<Constraint> liveIconLeft = {Constraint::iPhoneX(16), Constraint::iPadSM(16),
                                                                Constraint::iPadL(24)};
    static inline const std::vector<Constraint> liveIconBottom = {Constraint::iPhoneX(16), Constraint::iPadSM(16),
                                                                  Constraint::iPadL(24)};
    // Gap above the side sliders' touch areas, and also below them when they end at the settings
    // row or the safe area.
    static inline const std::vector<Constraint> sliderViewTop = {Constraint::iPhoneSE(36), Constraint::iPhoneX(0),
                                                                 Constraint::iPadSM(54), Constraint::iPadL(62)};
    static inline const std::vector<Constraint> viewSettingsControlsBottom = {
        Constraint::iPhoneX(8), Constraint::iPadSM(10), Constraint::iPadL(14)};
    static inline const std::vector<Constraint> viewSettingsControlsRight = {
        Constraint::iPhoneX(8), Constraint::iPadSM(10), Constraint::iPadL(14)};

    /// Seconds of the show and hide fades.
    static constexpr double fadeDuration = 0.2;

    // Use this rather than the public constructor, which leaves the view without any parts.
    static std::shared_ptr<ZuvoPlayerSkinView> create(const ZuvoPlayerSkinViewModel& viewModel,
                                                      const CustomizableAreaSettings& settings);

    // Weak, so the skin does not keep its listener alive; until it is set, events reach nobody.
    std::weak_ptr<ZuvoPlayerSkinViewDelegate> delegate;
    // True only while the followed alpha is exactly 1; starts as false.
    Value<bool> areMainElementsVisible() const { return _areMainElementsVisible.wrappedValue(); }
    // Room from the timeline's lower edge to the bottom of the view; 0 while the elements are
    // hidden or there is no timeline.
    Value<ui::Length> timelineTopMargin() const { return _timelineTopMargin.wrappedValue(); }

    // Takes effect later on the main queue and leaves the side sliders alone; `hide` works the
    // same way.
    void show();
    void hide();
    void changePlaybackButton(ZuvoPlayerSkinState state);
    // Position in seconds, shown on the labels and the slider alike.
    void changeTime(double seconds);
    void changeBuffer(double seconds);
    void changeSeekBack(bool enabled);
    void changeSeekForward(bool enabled);
    void changeFullscreen(bool isOn);
    // Moves the slider inside the view for this type; `value` is a level from 0 to 1.
    void changeValue(ZuvoVerticalSliderType type, float value);

    // Set while building; these pointers stay empty for parts the content does not use, such as
    // the timeline for live content, and they do not keep the views alive.
    std::weak_ptr<ZuvoPlaybackControlsView> zuvoPlaybackControls;
    std::weak_ptr<CustomizableAreaControlsView> zuvoViewSettingsControls;
    std::weak_ptr<ZuvoTimelineSliderView> zuvoTimelineSliderView;
    std::weak_ptr<ZuvoTimelineLabelsView> zuvoTimelineLabelsArea;
    std::weak_ptr<LiveIcon> liveIcon;
    std::weak_ptr<ZuvoVerticalSliderView> zuvoBrightnessSliderView;
    std::weak_ptr<ZuvoVerticalSliderView> zuvoVolumeSliderView;
    // Read while building, so a later assignment does not move or rebuild anything.
    ZuvoViewMode viewMode;
    CancellableSet cancellables;

    // ui::View
    void layoutSubviews() override;
    // Asks the delegate for normal mode when the height class goes from compact to regular;
    // `viewMode` itself stays as it was.
    void traitCollectionDidChange(std::optional<ui::TraitCollection> previous) override;

    // The parts' delegates.
    void playbackButtonPressed(ZuvoPlaybackButtonType type) override;
    void seekButtonPressed(ZuvoSeekButtonType type) override;
    void settingsChanged() override;
    void viewModeChanged(ZuvoViewMode to) override;
    void timelineSliderDidChangeState(ZuvoTimelineSliderView& view, const ZuvoSliderState& state) override;
    // `began` hides the main elements and `changed` applies the level; other states are ignored.
    void panChanged(ui::GestureRecognizer::State state, ZuvoVerticalSliderView& slider) override;

    explicit ZuvoPlayerSkinView(ZuvoViewMode viewMode);

private:
    std::shared_ptr<ZuvoPlayerSkinView> self();
    // Meant to run once, since a second call would add the parts again.
    void build(const ZuvoPlayerSkinViewModel& viewModel, const CustomizableAreaSettings& settings);
    void setupPlaybackControls(ZuvoPlayerSkinState state);
    void setupTimelineLabelsArea(const ZuvoPlayerSkinTimeModel& time);
    void setupTimelineSlider(const ZuvoPlayerSkinTimeModel& time);
    void setupSeekButtons(const ZuvoPlayerSkinTimeModel& time, const std::optional<std::string>& language);
    void setupLiveIcon();
    void setupViewSettingsControls(const CustomizableAreaSettings& settings, ZuvoContentUIType contentType);
    void setupBrightnessSlider(float value);
    void setupVolumeSlider(float volume);
    // Pins top and bottom only; the caller adds left and right. The timeline and the row must be
    // set up before it to serve as the lower bound.
    std::shared_ptr<ZuvoVerticalSliderView> addVerticalSlider(ZuvoVerticalSliderType type, float value);
    void observeBrightness();
    /// The direct subviews that fade (all but the vertical sliders).
    std::vector<ui::ViewPtr> mainElements() const;
    void fade(double alpha);
    // Called on each layout pass; it covers the elements present at that moment.
    void followVisibility();
    void sendBottomMarginUpdate(bool visible);

    ValueSubject<bool> _areMainElementsVisible{false};
    ValueSubject<ui::Length> _timelineTopMargin{0};
    /// The alpha followed for `areMainElementsVisible`: replaced, not added to, on each layout pass.
    AnyCancellable visibilityCancellable_;
};

}  // namespace zuvo
