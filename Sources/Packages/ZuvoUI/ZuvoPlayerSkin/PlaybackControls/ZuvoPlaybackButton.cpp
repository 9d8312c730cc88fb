/*
 * Maps the skin state to the button's action type and picture, setting both in the same branch so
 * that what is shown and what a press reports stay in step.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/PlaybackControls/ZuvoPlaybackButton.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/Extensions/KitImage.h"

namespace zuvo {

void ZuvoPlaybackButton::changeButton(ZuvoPlayerSkinState by) {
    using S = ZuvoPlayerSkinState;
    switch (by) {
    case S::ready:
    case S::paused:
        type = ZuvoPlaybackButtonType::play;
        zuvo::setImage(*this, "play", forCurrentDevice(playImageWidth));
        break;
    case S::playing:
        type = ZuvoPlaybackButtonType::pause;
        zuvo::setImage(*this, "pause", forCurrentDevice(pauseImageWidth));
        break;
    case S::completed:
        type = ZuvoPlaybackButtonType::restart;
        zuvo::setImage(*this, "restart", forCurrentDevice(restartImageWidth));
        break;
    case S::idle:
    case S::loading:
    case S::seeking:
        // Clearing the type mutes the button: the press handler in ZuvoPlaybackControlsView
        // reports nothing without one.
        type = std::nullopt;
        zuvo::setImage(*this, "", 0);
        break;
    }
}

}  // namespace zuvo
