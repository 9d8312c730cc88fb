/*
 * Builds a row of buttons from the view model and turns their taps into delegate calls. create()
 * sets up the layout and adds the enabled buttons in display order; each tap comes back through
 * viewSettingButtonPressed(), which picks the delegate call by tag.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/CustomizableArea/CustomizableAreaControlsView.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"

namespace zuvo {

std::shared_ptr<CustomizableAreaControlsView> CustomizableAreaControlsView::create(const ViewModel& viewModel) {
    auto view = std::make_shared<CustomizableAreaControlsView>(viewModel);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->setAxis(ui::LayoutAxis::horizontal);
    view->setAlignment(Alignment::bottom);
    view->setDistribution(Distribution::equalSpacing);
    view->setSpacing(forCurrentDevice(space));
    const auto& settings = viewModel.settings;
    // Needs both flags: the host's setting and the view model's own switch.
    if (settings.isSettingsSwitcherEnabled && viewModel.isSettingsButtonEnabled)
        view->addButton(std::make_shared<SettingsButton>());
    if (settings.isPipSwitcherEnabled) view->addButton(std::make_shared<PipButton>());
    if (settings.isFullscreenSwitcherEnabled) {
        view->fullscreenButton = std::make_shared<FullscreenButton>(viewModel.viewMode == ZuvoViewMode::fullscreen);
        view->addButton(view->fullscreenButton);
    }
    return view;
}

void CustomizableAreaControlsView::addButton(std::shared_ptr<ui::Button> button) {
    // The button is owned by this view, so a strong capture would form a cycle and keep both
    // alive. weak_from_this() works because create() makes the view with make_shared.
    button->addAction(ui::ControlEvents::touchUpInside, [weak = weak_from_this()](ui::Control& sender) {
        if (auto self = weak.lock()) static_cast<CustomizableAreaControlsView&>(*self).viewSettingButtonPressed(sender);
    });
    addArrangedSubview(std::move(button));
}

void CustomizableAreaControlsView::viewSettingButtonPressed(const ui::View& sender) {
    auto d = delegate.lock();
    if (!d) return;
    int tag = sender.tag();
    if (tag == SettingsButton::id()) {
        d->settingsChanged();
    } else if (tag == PipButton::id()) {
        d->viewModeChanged(ZuvoViewMode::pip);
    } else if (tag == FullscreenButton::id() && fullscreenButton) {
        // The button's own flag decides, not viewModel.viewMode: when it is on, a tap asks for
        // normal.
        d->viewModeChanged(fullscreenButton->isFullscreenOn ? ZuvoViewMode::normal : ZuvoViewMode::fullscreen);
    }
}

}  // namespace zuvo
