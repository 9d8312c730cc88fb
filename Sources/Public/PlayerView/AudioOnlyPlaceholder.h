#pragma once

#include "Platform/UI/Controls/ImageView.h"
#include "Platform/UI/Layer.h"

#include <memory>

namespace zuvo {

/// What the player view shows where there is no picture to show: the kit's sound icon, still
/// and centred, for content that has sound but no video track. Hidden otherwise.
class AudioOnlyPlaceholder final : public ui::ImageView {
public:
    static constexpr double iconWidth = 72;

    static std::shared_ptr<AudioOnlyPlaceholder> create();
    AudioOnlyPlaceholder();

    /// Shows or hides the icon for the content whose video layer lies in `tree`: shown once
    /// that content's tracks are known and none of them is video.
    void update(const ui::Layer& tree);
    /// Where the icon goes in a player view of `bounds`: centred across, and above the middle,
    /// where the skin's playback buttons are.
    static ui::Rect frameIn(const ui::Rect& bounds);
    /// Whether the content in `tree` is known to have sound and no video track.
    static bool isAudioOnly(const ui::Layer& tree);
};

}  // namespace zuvo
