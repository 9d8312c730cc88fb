#include "PipWindow.h"

#include <SDL2/SDL.h>

namespace zuvo::demo {
namespace {

constexpr int kMargin = 24;

/// The pictures of `source` pushed into `target` as they arrive (on the streaming thread).
void copyFrame(const media::PlayerLayer& source, ui::VideoLayer& target) {
    const auto frame = source.latestFrame();
    if (frame && !frame->isEmpty()) target.setVideoFrame(frame->width, frame->height, frame->stride, frame->pixels.get());
}

}  // namespace

PipWindow::PipWindow(PipView::Actions actions) : actions_(std::move(actions)) {
    // The close button hands the window back through the controller, as the platform's own
    // floating window does: once its tap has been handled, as closing ends the view it is in.
    actions_.close = [this] { closeRequested_ = true; };
}

PipWindow::~PipWindow() {
    onChange = nullptr;
    close();
}

bool PipWindow::canShow(const media::PlayerLayer&) const { return true; }

void PipWindow::start(const std::shared_ptr<media::PictureInPictureController>& controller) {
    if (isOpen()) return;
    controller_ = controller;
    open(controller->playerLayer());
    if (isOpen()) controller->hostDidStart();
}


void PipWindow::stop(const std::shared_ptr<media::PictureInPictureController>&) { close(); }

void PipWindow::open(const std::shared_ptr<media::PlayerLayer>& layer) {
    std::string error;
    // A floating window leaves the keyboard with the main window.
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    canvas_ = SdlCanvas::open(kTitle, kWidth, kHeight, flags, error);
    if (!canvas_) return;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        SDL_SetWindowPosition(canvas_->window(), usable.x + usable.w - kWidth - kMargin, usable.y + usable.h - kHeight - kMargin);
    screen_ = std::make_unique<DemoScreen>(kWidth, kHeight);
    view_ = PipView::create(actions_);
    screen_->setContent(view_);
    copyFramesFrom(layer);
    if (onChange) onChange(true);
}

void PipWindow::copyFramesFrom(const std::shared_ptr<media::PlayerLayer>& layer) {
    source_ = layer;
    if (!layer) return;
    copyFrame(*layer, *view_->video());
    // A frame may still be on its way after the observation was cancelled: the copy runs under
    // the link's lock, and `close` cuts the link under it before either layer goes.
    link_ = std::make_shared<FrameLink>();
    link_->source = layer.get();
    link_->target = view_->video().get();
    frames_ = layer->observeFrames([link = link_](std::uint64_t) {
        std::lock_guard lock(link->mutex);
        if (link->source && link->target) copyFrame(*link->source, *link->target);
    });
}

void PipWindow::close() {
    if (!isOpen()) return;
    frames_.reset();
    if (link_) {
        std::lock_guard lock(link_->mutex);
        link_->source = nullptr;
        link_->target = nullptr;
    }
    screen_->setContent(nullptr);
    view_.reset();
    screen_.reset();
    canvas_.reset();
    source_.reset();
    closeRequested_ = false;
    if (auto controller = controller_.lock()) controller->hostDidStop();
    if (onChange) onChange(false);
}

void PipWindow::renderFrame() {
    if (!isOpen()) return;
    view_->update();
    canvas_->present(screen_->render());
}

void PipWindow::handle(const SDL_Event& event) {
    if (!isOpen()) return;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        pointerDown_ = true;
        screen_->pointer(ui::PointerEvent::Type::down, event.button.x, event.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (!pointerDown_) break;
        pointerDown_ = false;
        screen_->pointer(ui::PointerEvent::Type::up, event.button.x, event.button.y);
        if (closeRequested_) close();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) close();
        break;
    default:
        break;
    }
}

}  // namespace zuvo::demo
