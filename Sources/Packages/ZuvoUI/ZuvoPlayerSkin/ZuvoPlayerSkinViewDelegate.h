/*
 * Carries the user's actions from the skin to its owner through one abstract interface. The calls
 * return nothing, so the skin gets no outcome back, and a concrete owner has to implement the six
 * handlers because they are pure virtual.
 */
#pragma once

#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoViewMode.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/PlaybackControls/ZuvoPlaybackButton.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/PlaybackControls/ZuvoSeekButton.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoSliderState.h"

namespace zuvo {

/// What the user does with the skin, told to the skin's owner.
class ZuvoPlayerSkinViewDelegate {
public:
    virtual ~ZuvoPlayerSkinViewDelegate() = default;
    virtual void playbackButtonPressed(ZuvoPlaybackButtonType type) = 0;
    virtual void seekButtonPressed(ZuvoSeekButtonType type) = 0;
    virtual void settingsTapped() = 0;
    virtual void viewModeChanged(ZuvoViewMode to) = 0;
    virtual void volumeChanged(float value) = 0;
    virtual void timelineDidChange(const ZuvoSliderState& state) = 0;
};

}  // namespace zuvo
