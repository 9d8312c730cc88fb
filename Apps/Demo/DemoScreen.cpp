#include "DemoScreen.h"

namespace zuvo::demo {
namespace {

// A desktop window is not a phone turned on its side: its shape never asks for the skin's
// full-screen mode (which only the viewer chooses), so both size classes are regular at any size.
ui::TraitCollection windowTraits() {
    ui::TraitCollection traits;
    traits.verticalSizeClass = ui::UserInterfaceSizeClass::regular;
    traits.horizontalSizeClass = ui::UserInterfaceSizeClass::regular;
    return traits;
}

}  // namespace

DemoScreen::DemoScreen(int width, int height)
    : window_(ui::Window::create({double(width), double(height)})), width_(width), height_(height) {
    window_->setTraitCollection(windowTraits());
}

void DemoScreen::setContent(std::shared_ptr<ui::View> content) {
    // The old view is detached first, so null simply empties the window.
    if (content_) content_->removeFromSuperview();
    content_ = std::move(content);
    if (!content_) return;
    content_->setFrame({0, 0, double(width_), double(height_)});
    window_->addSubview(content_);
}

void DemoScreen::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    window_->setFrame({0, 0, double(width), double(height)});
    if (content_) content_->setFrame({0, 0, double(width), double(height)});
    window_->setTraitCollection(windowTraits());
}

void DemoScreen::pointer(ui::PointerEvent::Type type, double x, double y) {
    window_->sendPointerEvent({type, {x, y}});
}

const ui::Bitmap& DemoScreen::render() { return renderer_.render(*window_); }

bool DemoScreen::lastRenderChanged() const {
    const auto& stats = renderer_.lastStats();
    return stats.planesRedrawn || stats.composited;
}

bool DemoScreen::lastRenderShowedVideo() const { return renderer_.lastStats().videoFramesDrawn > 0; }

// Draws again, so the lastRender queries then describe this drawing.
bool DemoScreen::writePng(const std::string& path) { return render().writePng(path); }

}  // namespace zuvo::demo
