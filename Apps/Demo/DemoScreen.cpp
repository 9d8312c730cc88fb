/*
 * Holds the window that the demo's view is placed in and draws it to a bitmap, with or without a
 * real display. The lastRender queries describe the latest render(), so they are to be asked after
 * it and before the next one.
 */
#include "DemoScreen.h"

namespace zuvo::demo {
namespace {

// A 960x540 window counts as landscape: vertically compact, horizontally regular. A square one is
// treated as portrait.
ui::TraitCollection traitsFor(int width, int height) {
    ui::TraitCollection traits;
    const bool landscape = width > height;
    traits.verticalSizeClass = landscape ? ui::UserInterfaceSizeClass::compact : ui::UserInterfaceSizeClass::regular;
    traits.horizontalSizeClass = landscape ? ui::UserInterfaceSizeClass::regular : ui::UserInterfaceSizeClass::compact;
    return traits;
}

}  // namespace

DemoScreen::DemoScreen(int width, int height)
    : window_(ui::Window::create({double(width), double(height)})), width_(width), height_(height) {
    window_->setTraitCollection(traitsFor(width, height));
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
    window_->setTraitCollection(traitsFor(width, height));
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
