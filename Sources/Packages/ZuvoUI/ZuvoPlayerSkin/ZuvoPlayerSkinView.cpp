/*
 * Assembles the player's controls and carries traffic both ways: commands reach the parts through
 * weak pointers, and the parts' events go to the delegate, except brightness, which is set on the
 * screen directly. `create` constructs the view and then builds it in a fixed order, since later
 * parts are constrained to earlier ones. Fades change the alpha of the direct subviews other than
 * the side sliders; a layout pass subscribes to those alphas afresh and publishes visibility and
 * bottom margin from them. Fades and margin updates run later on the main queue and do nothing if
 * the view is gone.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/ZuvoPlayerSkinView.h"

#include "Core/Dispatch/MainQueue.h"
#include "Core/ZuvoFoundation/Combine/SwitchToLatest.h"
#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Platform/UI/Screen.h"

namespace zuvo {

using ui::LayoutConstraint;

// Builds in a second step because the parts take `self()` as delegate, and `shared_from_this`
// works only once a shared pointer owns the view; in the constructor it would throw.
std::shared_ptr<ZuvoPlayerSkinView> ZuvoPlayerSkinView::create(const ZuvoPlayerSkinViewModel& viewModel,
                                                               const CustomizableAreaSettings& settings) {
    auto view = std::make_shared<ZuvoPlayerSkinView>(viewModel.viewMode);
    view->build(viewModel, settings);
    return view;
}

ZuvoPlayerSkinView::ZuvoPlayerSkinView(ZuvoViewMode viewMode) : View(ui::Rect{}), viewMode(viewMode) {}

std::shared_ptr<ZuvoPlayerSkinView> ZuvoPlayerSkinView::self() {
    return std::static_pointer_cast<ZuvoPlayerSkinView>(shared_from_this());
}

// The playback controls come first, since the seek buttons sit in them and the side sliders are
// bounded by them. The labels precede the timeline that stands on them, and the settings row
// precedes the sliders, which may end at it.
void ZuvoPlayerSkinView::build(const ZuvoPlayerSkinViewModel& viewModel, const CustomizableAreaSettings& settings) {
    setupPlaybackControls(viewModel.state);
    switch (viewModel.contentType) {
    case ZuvoContentUIType::standard:
        // Without a time model a standard item gets no labels, timeline or seek buttons, but still
        // gets the row and the side sliders.
        if (viewModel.time) {
            setupTimelineLabelsArea(*viewModel.time);
            setupTimelineSlider(*viewModel.time);
            if (viewModel.time->duration < 60) return;  // a short item: no seek buttons, row or sliders
            setupSeekButtons(*viewModel.time, viewModel.localeLanguage);
        }
        break;
    case ZuvoContentUIType::live: setupLiveIcon(); break;
    case ZuvoContentUIType::loop: break;
    }
    setupViewSettingsControls(settings, viewModel.contentType);
    setupBrightnessSlider(float(ui::Screen::main().brightness()));
    observeBrightness();
    setupVolumeSlider(viewModel.volume);
}

void ZuvoPlayerSkinView::setupPlaybackControls(ZuvoPlayerSkinState state) {
    auto controls = std::make_shared<ZuvoPlaybackControlsView>(state);
    controls->setupViewAndPlaybackButtons();
    controls->delegate = self();
    addSubview(controls);
    // Subtracted from the centre below, so a larger inset lifts the controls higher.
    auto inset = viewMode == ZuvoViewMode::fullscreen ? playbackButtonsYInsetFullscreen : playbackButtonsYInset;
    LayoutConstraint::activate({
        controls->centerXAnchor().constraintEqualTo(centerXAnchor()),
        controls->centerYAnchor().constraintEqualTo(centerYAnchor(), -forCurrentDevice(inset)),
    });
    zuvoPlaybackControls = controls;
}

void ZuvoPlayerSkinView::setupTimelineLabelsArea(const ZuvoPlayerSkinTimeModel& time) {
    auto labels = std::make_shared<ZuvoTimelineLabelsView>(time);
    addSubview(labels);
    auto& safe = safeAreaLayoutGuide();
    LayoutConstraint::activate({
        labels->leftAnchor().constraintEqualTo(safe.leftAnchor(), forCurrentDevice(timelineLabelsAreaLeft)),
        labels->rightAnchor().constraintEqualTo(centerXAnchor()),
        labels->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -forCurrentDevice(timelineLabelsAreaBottom)),
    });
    zuvoTimelineLabelsArea = labels;
}

void ZuvoPlayerSkinView::setupTimelineSlider(const ZuvoPlayerSkinTimeModel& time) {
    // The timeline is pinned to the top of the labels, so without them it is not built.
    auto labels = zuvoTimelineLabelsArea.lock();
    if (!labels) return;
    auto timeline = ZuvoTimelineSliderView::create(time);
    timeline->delegate = self();
    addSubview(timeline);
    LayoutConstraint::activate({
        timeline->widthAnchor().constraintEqualTo(safeAreaLayoutGuide().widthAnchor()),
        timeline->heightAnchor().constraintEqualToConstant(forCurrentDevice(timelineSliderViewHeight)),
        timeline->centerXAnchor().constraintEqualTo(centerXAnchor()),
        timeline->bottomAnchor().constraintEqualTo(labels->topAnchor(), -forCurrentDevice(timelineSliderViewBottom)),
    });
    zuvoTimelineSliderView = timeline;
}

void ZuvoPlayerSkinView::setupSeekButtons(const ZuvoPlayerSkinTimeModel& time,
                                          const std::optional<std::string>& language) {
    auto controls = zuvoPlaybackControls.lock();
    if (!controls) return;
    controls->setupSeekButtons(language);
    // At position 0 there is nothing to go back to, and at the end nothing ahead: 90 of 90 seconds
    // enables back only.
    changeSeekBack(time.position > 0);
    changeSeekForward(time.duration - time.position > 0);
}

void ZuvoPlayerSkinView::setupLiveIcon() {
    auto icon = std::make_shared<LiveIcon>();
    addSubview(icon);
    auto& safe = safeAreaLayoutGuide();
    LayoutConstraint::activate({
        icon->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), forCurrentDevice(liveIconLeft)),
        icon->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -forCurrentDevice(liveIconBottom)),
    });
    liveIcon = icon;
}

void ZuvoPlayerSkinView::setupViewSettingsControls(const CustomizableAreaSettings& settings,
                                                   ZuvoContentUIType contentType) {
    // The last field is false for a loop and true for standard and live content.
    auto row = CustomizableAreaControlsView::create({settings, viewMode, contentType != ZuvoContentUIType::loop});
    row->delegate = self();
    addSubview(row);
    auto& safe = safeAreaLayoutGuide();
    LayoutConstraint::activate({
        row->rightAnchor().constraintEqualTo(safe.rightAnchor(), -forCurrentDevice(viewSettingsControlsRight)),
        row->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -forCurrentDevice(viewSettingsControlsBottom)),
    });
    zuvoViewSettingsControls = row;
}

std::shared_ptr<ZuvoVerticalSliderView> ZuvoPlayerSkinView::addVerticalSlider(ZuvoVerticalSliderType type, float value) {
    auto slider = std::make_shared<ZuvoVerticalSliderView>(type, value);
    slider->setTranslatesAutoresizingMaskIntoConstraints(false);
    slider->delegate = self();
    addSubview(slider);
    auto& safe = safeAreaLayoutGuide();
    ui::LayoutConstraintPtr bottom;
    // The touch area ends at the timeline if there is one; otherwise, as with live and loop
    // content, it ends at the top of the settings row, and the safe area is the last resort. Only
    // the timeline case has no gap.
    if (auto timeline = zuvoTimelineSliderView.lock()) {
        bottom = slider->bottomAnchor().constraintEqualTo(timeline->topAnchor());
    } else if (auto row = zuvoViewSettingsControls.lock()) {
        bottom = slider->bottomAnchor().constraintEqualTo(row->topAnchor(), -forCurrentDevice(sliderViewTop));
    } else {
        bottom = slider->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -forCurrentDevice(sliderViewTop));
    }
    LayoutConstraint::activate(
        {bottom, slider->topAnchor().constraintEqualTo(safe.topAnchor(), forCurrentDevice(sliderViewTop))});
    return slider;
}

// `addVerticalSlider` sets only top and bottom; the sides, from the left safe edge to the playback
// controls, are set here.
void ZuvoPlayerSkinView::setupBrightnessSlider(float value) {
    auto controls = zuvoPlaybackControls.lock();
    if (!controls) return;
    auto slider = addVerticalSlider(ZuvoVerticalSliderType::brightness, value);
    LayoutConstraint::activate({slider->leftAnchor().constraintEqualTo(safeAreaLayoutGuide().leftAnchor()),
                                slider->rightAnchor().constraintEqualTo(controls->leftAnchor())});
    zuvoBrightnessSliderView = slider;
}

void ZuvoPlayerSkinView::observeBrightness() {
    // The value may arrive on another thread, so it hops to the main queue before touching views.
    // The weak pointer keeps the stored subscription from holding the view alive.
    ui::Screen::main()
        .brightnessValue()
        .receiveOn(dispatch::mainQueue())
        .sink([weak = std::weak_ptr<ZuvoPlayerSkinView>(self())](const double& brightness) {
            if (auto view = weak.lock()) view->changeValue(ZuvoVerticalSliderType::brightness, float(brightness));
        })
        .store(cancellables);
}

void ZuvoPlayerSkinView::setupVolumeSlider(float volume) {
    auto controls = zuvoPlaybackControls.lock();
    if (!controls) return;
    auto slider = addVerticalSlider(ZuvoVerticalSliderType::volume, volume);
    LayoutConstraint::activate({slider->leftAnchor().constraintEqualTo(controls->rightAnchor()),
                                slider->rightAnchor().constraintEqualTo(safeAreaLayoutGuide().rightAnchor())});
    zuvoVolumeSliderView = slider;
}

// Commands.

void ZuvoPlayerSkinView::changePlaybackButton(ZuvoPlayerSkinState state) {
    if (auto controls = zuvoPlaybackControls.lock(); controls && controls->playbackButton)
        controls->playbackButton->changeButton(state);
}

// The slider takes the time in seconds, unscaled. Parts that were not built, as with live content,
// are skipped.
void ZuvoPlayerSkinView::changeTime(double seconds) {
    if (auto labels = zuvoTimelineLabelsArea.lock()) labels->changeTime(seconds);
    if (auto timeline = zuvoTimelineSliderView.lock(); timeline && timeline->mainSlider)
        timeline->mainSlider->setValue(float(seconds));
}

void ZuvoPlayerSkinView::changeBuffer(double seconds) {
    if (auto timeline = zuvoTimelineSliderView.lock(); timeline && timeline->bufferSlinder)
        timeline->bufferSlinder->setValue(float(seconds));
}

void ZuvoPlayerSkinView::changeSeekBack(bool enabled) {
    if (auto controls = zuvoPlaybackControls.lock(); controls && controls->seekBackButton)
        controls->seekBackButton->changeState(enabled);
}

void ZuvoPlayerSkinView::changeSeekForward(bool enabled) {
    if (auto controls = zuvoPlaybackControls.lock(); controls && controls->seekForwardButton)
        controls->seekForwardButton->changeState(enabled);
}

void ZuvoPlayerSkinView::changeFullscreen(bool isOn) {
    if (auto row = zuvoViewSettingsControls.lock(); row && row->fullscreenButton)
        row->fullscreenButton->changeFullscreen(isOn);
}

void ZuvoPlayerSkinView::changeValue(ZuvoVerticalSliderType type, float value) {
    auto& weak = type == ZuvoVerticalSliderType::brightness ? zuvoBrightnessSliderView : zuvoVolumeSliderView;
    if (auto slider = weak.lock(); slider && slider->slider) slider->slider->setValue(value);
}

// Showing and hiding.

std::vector<ui::ViewPtr> ZuvoPlayerSkinView::mainElements() const {
    std::vector<ui::ViewPtr> elements;
    // A subview added to the skin joins the fades and the visibility tracking by itself; the side
    // sliders stay out, so their panel remains in view while a pan hides the rest.
    for (const auto& sub : subviews())
        if (!dynamic_cast<const ZuvoVerticalSliderView*>(sub.get())) elements.push_back(sub);
    return elements;
}

// The elements are gathered when the queued block runs, not when `show` or `hide` is called, so
// parts added in between fade too.
void ZuvoPlayerSkinView::fade(double alpha) {
    dispatch::mainQueue().async([weak = std::weak_ptr<ZuvoPlayerSkinView>(self()), alpha] {
        auto view = weak.lock();
        if (!view) return;
        auto elements = view->mainElements();
        if (elements.empty()) return;
        View::animate(fadeDuration, 0, ui::AnimationCurve::easeIn, [&] {
            for (const auto& element : elements) element->setAlpha(alpha);
        });
    });
}

void ZuvoPlayerSkinView::show() { fade(1); }
void ZuvoPlayerSkinView::hide() { fade(0); }

// Visibility tracking.

void ZuvoPlayerSkinView::layoutSubviews() { followVisibility(); }

// The elements' alpha publishers are sent in turn, and `switchToLatest` drops the previous one for
// the next, so the alpha followed in the end is the last element's. That is enough because a fade
// gives all elements the same alpha. With controls, labels, timeline and row added in that order,
// the row is followed.
void ZuvoPlayerSkinView::followVisibility() {
    auto elements = mainElements();
    AnyPublisher<AnyPublisher<double>> alphas([elements](Subscriber<AnyPublisher<double>> downstream) {
        for (const auto& element : elements) downstream.sendValue(element->alphaValue());
        return AnyCancellable();
    });
    visibilityCancellable_ = switchToLatest(alphas).sink([weak = std::weak_ptr<ZuvoPlayerSkinView>(self())](
                                                             const double& alpha) {
        auto view = weak.lock();
        if (!view) return;
        // Only full opacity counts as visible: 0.99 is hidden.
        bool visible = alpha == 1;
        // Sent on change only, so repeated layout passes stay silent; the margin is recomputed
        // regardless, as the layout may have moved the timeline.
        if (view->_areMainElementsVisible.value() != visible) view->_areMainElementsVisible.send(visible);
        view->sendBottomMarginUpdate(visible);
    });
}

// Runs in a later turn of the main queue, so the timeline's frame is read after the current layout
// pass has returned.
void ZuvoPlayerSkinView::sendBottomMarginUpdate(bool visible) {
    dispatch::mainQueue().async([weak = std::weak_ptr<ZuvoPlayerSkinView>(self()), visible] {
        auto view = weak.lock();
        if (!view) return;
        ui::Length margin = 0;
        if (auto timeline = view->zuvoTimelineSliderView.lock(); timeline && visible) {
            ui::Rect frame = timeline->frame();
            // Distance from the timeline's lower edge to the view's bottom: in a view 375 high, a
            // timeline at 300 and 20 high leaves 375 - 300 - 20 = 55. It stays 0 when the elements
            // are hidden or no timeline exists.
            margin = view->frame().height() - frame.minY() - frame.height();
        }
        if (view->_timelineTopMargin.value() != margin) view->_timelineTopMargin.send(margin);
    });
}

void ZuvoPlayerSkinView::traitCollectionDidChange(std::optional<ui::TraitCollection> previous) {
    // Reacts only to a change from compact to regular height, as when a phone turns from landscape
    // to portrait. A call without previous traits is ignored.
    if (!previous || previous->verticalSizeClass != ui::UserInterfaceSizeClass::compact) return;
    if (traitCollection().verticalSizeClass != ui::UserInterfaceSizeClass::regular) return;
    if (auto d = delegate.lock()) d->viewModeChanged(ZuvoViewMode::normal);
}

// The parts' events.

void ZuvoPlayerSkinView::playbackButtonPressed(ZuvoPlaybackButtonType type) {
    if (auto d = delegate.lock()) d->playbackButtonPressed(type);
}

void ZuvoPlayerSkinView::seekButtonPressed(ZuvoSeekButtonType type) {
    if (auto d = delegate.lock()) d->seekButtonPressed(type);
}

void ZuvoPlayerSkinView::settingsChanged() {
    if (auto d = delegate.lock()) d->settingsTapped();
}

void ZuvoPlayerSkinView::viewModeChanged(ZuvoViewMode to) {
    if (auto d = delegate.lock()) d->viewModeChanged(to);
}

void ZuvoPlayerSkinView::timelineSliderDidChangeState(ZuvoTimelineSliderView&, const ZuvoSliderState& state) {
    if (auto d = delegate.lock()) d->timelineDidChange(state);
}

// A pan on a side slider hides the main elements at its start; nothing here shows them again, so
// that is left to a `show` call. Brightness goes straight to the screen, while volume goes to the
// delegate, since this view does not touch the sound itself.
void ZuvoPlayerSkinView::panChanged(ui::GestureRecognizer::State state, ZuvoVerticalSliderView& slider) {
    using State = ui::GestureRecognizer::State;
    if (state == State::began) {
        hide();
    } else if (state == State::changed) {
        float value = slider.slider->value();
        if (slider.type == ZuvoVerticalSliderType::brightness) ui::Screen::main().setBrightness(value);
        else if (auto d = delegate.lock()) d->volumeChanged(value);
    }
}

}  // namespace zuvo
