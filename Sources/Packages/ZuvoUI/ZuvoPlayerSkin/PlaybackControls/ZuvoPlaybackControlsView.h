/*
 * Declares the centre controls and the delegate that hears their presses. An owner creates the
 * view in a shared_ptr, sets the delegate, calls `setupViewAndPlaybackButtons`, and adds
 * `setupSeekButtons` when seeking is wanted.
 */
#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/PlaybackControls/ZuvoPlaybackButton.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/PlaybackControls/ZuvoSeekButton.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo {

// Receives the presses; a playback press arrives only while the button has a type, so the argument
// is always a real action.
class ZuvoPlaybackControlsViewDelegate {
public:
    virtual ~ZuvoPlaybackControlsViewDelegate() = default;
    virtual void playbackButtonPressed(ZuvoPlaybackButtonType type) = 0;
    virtual void seekButtonPressed(ZuvoSeekButtonType type) = 0;
};

/// The centre controls: the playback button, and for long items the seek buttons at its sides.
class ZuvoPlaybackControlsView : public ui::View {
public:
    static inline const std::vector<Constraint> width = {Constraint::iPhoneX(224), Constraint::iPadSM(544),
                                                         Constraint::iPadL(752)};
    static inline const std::vector<Constraint> height = {Constraint::iPhoneX(48), Constraint::iPadSM(160),
                                                          Constraint::iPadL(180)};

    explicit ZuvoPlaybackControlsView(ZuvoPlayerSkinState state);

    void setupViewAndPlaybackButtons();
    void setupSeekButtons(const std::optional<std::string>& language);

    std::shared_ptr<ZuvoPlaybackButton> playbackButton;
    // Both seek buttons stay null until `setupSeekButtons` runs, so check them before use.
    std::shared_ptr<ZuvoSeekButton> seekBackButton;
    std::shared_ptr<ZuvoSeekButton> seekForwardButton;
    // Read once by `setupViewAndPlaybackButtons`; a later write does not redraw the button, which
    // needs its own `changeButton` call.
    ZuvoPlayerSkinState state;
    std::weak_ptr<ZuvoPlaybackControlsViewDelegate> delegate;

private:
    std::shared_ptr<ZuvoSeekButton> addSeekButton(ZuvoSeekButtonType type, const std::optional<std::string>& language);
};

}  // namespace zuvo
