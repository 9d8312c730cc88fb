#pragma once

#include <Zuvo/Zuvo.h>

#include <functional>
#include <memory>

namespace zuvo::demo {

/// What the floating window shows: the video filling it, and the controls of a
/// picture-in-picture window over it: back 15 s, play or pause, ahead 15 s along the bottom,
/// and a button that closes the window (the video returns to the main window).
class PipView : public ui::View {
public:
    struct Actions {
        std::function<void()> togglePlay;
        std::function<void(double seconds)> seekBy;
        std::function<void()> close;
        std::function<bool()> isPlaying;
    };

    static std::shared_ptr<PipView> create(Actions actions);
    explicit PipView(Actions actions);

    /// The layer the pictures are copied into.
    const std::shared_ptr<ui::VideoLayer>& video() const { return video_; }
    /// Shows the play or the pause image as the player is now.
    void update();

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> addButton(const std::string& image, std::function<void()> action);

    Actions actions_;
    std::shared_ptr<ui::VideoLayer> video_;
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::Button> back_, playPause_, ahead_, close_;
    bool showsPause_ = false;
};

}  // namespace zuvo::demo
