#pragma once

#include "DemoScreen.h"
#include "PipView.h"
#include "SdlCanvas.h"

#include <Zuvo/Zuvo.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

union SDL_Event;

namespace zuvo::demo {

/// The demo's picture in picture: a small undecorated window that stays above the others in a
/// corner of the display, showing the player's pictures with the floating window's controls.
/// It is the media layer's picture-in-picture host, so the kit's controller opens and closes
/// it and learns when the viewer closed it. Main thread only; the main window's loop draws it
/// (`renderFrame`) and hands it its events (`handle`).
class PipWindow final : public media::PictureInPictureHost {
public:
    static constexpr int kWidth = 384;
    static constexpr int kHeight = 216;
    static constexpr const char* kTitle = "zuvo-demo picture in picture";

    explicit PipWindow(PipView::Actions actions);
    ~PipWindow() override;

    bool canShow(const media::PlayerLayer& layer) const override;
    void start(const std::shared_ptr<media::PictureInPictureController>& controller) override;
    void stop(const std::shared_ptr<media::PictureInPictureController>& controller) override;

    bool isOpen() const { return canvas_ != nullptr; }
    void renderFrame();
    void handle(const SDL_Event& event);

    /// The window opened (true) or closed (false).
    std::function<void(bool open)> onChange;

private:
    void open(const std::shared_ptr<media::PlayerLayer>& layer);
    void close();
    void copyFramesFrom(const std::shared_ptr<media::PlayerLayer>& layer);

    PipView::Actions actions_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::unique_ptr<DemoScreen> screen_;
    std::shared_ptr<PipView> view_;
    std::shared_ptr<media::PlayerLayer> source_;
    std::weak_ptr<media::PictureInPictureController> controller_;
    struct FrameLink {
        std::mutex mutex;
        const media::PlayerLayer* source = nullptr;
        ui::VideoLayer* target = nullptr;
    };
    std::shared_ptr<FrameLink> link_;
    std::optional<AnyCancellable> frames_;
    bool pointerDown_ = false;
    bool closeRequested_ = false;
};

}  // namespace zuvo::demo
