/*
 * Lays out the centre controls and turns button presses into delegate calls. The constructor only
 * stores the state; the buttons come from the two setup methods, which need the view to be owned
 * by a shared_ptr already. Presses travel from the button through a weakly held view to a weakly
 * held delegate, and are dropped when either is gone.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/PlaybackControls/ZuvoPlaybackControlsView.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"

namespace zuvo {

using ui::LayoutConstraint;

ZuvoPlaybackControlsView::ZuvoPlaybackControlsView(ZuvoPlayerSkinState state) : View(ui::Rect{}), state(state) {
    setTranslatesAutoresizingMaskIntoConstraints(false);
}

// Creates the playback button in the picture of the stored `state` and fixes the size of the whole
// view, against which the seek buttons are placed.
void ZuvoPlaybackControlsView::setupViewAndPlaybackButtons() {
    playbackButton = std::make_shared<ZuvoPlaybackButton>();
    playbackButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    playbackButton->changeButton(state);
    // The view owns the button, so a strong capture here would make a cycle and keep both alive.
    playbackButton->addAction(ui::ControlEvents::touchUpInside, [weak = weak_from_this()](ui::Control&) {
        auto self = std::static_pointer_cast<ZuvoPlaybackControlsView>(weak.lock());
        auto d = self ? self->delegate.lock() : nullptr;
        // The type is read at press time, so the press follows the latest `changeButton` call and
        // not the state at setup.
        if (d && self->playbackButton->type) d->playbackButtonPressed(*self->playbackButton->type);
    });
    addSubview(playbackButton);
    LayoutConstraint::activate({
        widthAnchor().constraintEqualToConstant(forCurrentDevice(width)),
        heightAnchor().constraintEqualToConstant(forCurrentDevice(height)),
        playbackButton->widthAnchor().constraintEqualToConstant(forCurrentDevice(ZuvoPlaybackButton::buttonWidth)),
        playbackButton->heightAnchor().constraintEqualToConstant(forCurrentDevice(ZuvoPlaybackButton::buttonHeight)),
        playbackButton->centerXAnchor().constraintEqualTo(centerXAnchor()),
        playbackButton->centerYAnchor().constraintEqualTo(centerYAnchor()),
    });
}

std::shared_ptr<ZuvoSeekButton> ZuvoPlaybackControlsView::addSeekButton(ZuvoSeekButtonType type,
                                                                        const std::optional<std::string>& language) {
    auto button = std::make_shared<ZuvoSeekButton>(type, language);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->addAction(ui::ControlEvents::touchUpInside, [weak = weak_from_this(), type](ui::Control&) {
        auto self = std::static_pointer_cast<ZuvoPlaybackControlsView>(weak.lock());
        if (auto d = self ? self->delegate.lock() : nullptr) d->seekButtonPressed(type);
    });
    addSubview(button);
    // Only the position is set, as ZuvoSeekButton fixes its own size. With the iPhoneX values the
    // view is 224 wide and the buttons 48: back takes 0 to 48, playback 88 to 136 and forward 176
    // to 224, leaving gaps of 40.
    LayoutConstraint::activate({
        type == ZuvoSeekButtonType::back ? button->leftAnchor().constraintEqualTo(leftAnchor())
                                         : button->rightAnchor().constraintEqualTo(rightAnchor()),
        button->centerYAnchor().constraintEqualTo(centerYAnchor()),
    });
    return button;
}

void ZuvoPlaybackControlsView::setupSeekButtons(const std::optional<std::string>& language) {
    seekBackButton = addSeekButton(ZuvoSeekButtonType::back, language);
    seekForwardButton = addSeekButton(ZuvoSeekButtonType::forward, language);
}

}  // namespace zuvo
