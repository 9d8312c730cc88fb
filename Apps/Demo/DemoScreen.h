#pragma once

#include <Zuvo/Zuvo.h>

#include <memory>
#include <string>

namespace zuvo::demo {

/// What the demo shows: a root window of the kit's toolkit holding one content view that fills
/// it, rendered to a bitmap. Its size classes are regular at every size, as a desktop window's
/// are: the window's shape never switches the skin to full screen.
class DemoScreen {
public:
    DemoScreen(int width, int height);

    void setContent(std::shared_ptr<ui::View> content);
    const std::shared_ptr<ui::View>& content() const { return content_; }
    const std::shared_ptr<ui::Window>& window() const { return window_; }

    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    /// Pointer input in points from the window's top-left corner.
    void pointer(ui::PointerEvent::Type type, double x, double y);

    /// Renders the tree; the bitmap stays valid until the next render.
    const ui::Bitmap& render();
    /// Whether the last render drew or composited anything new.
    bool lastRenderChanged() const;
    /// Whether the last render put a video picture on the screen.
    bool lastRenderShowedVideo() const;
    bool writePng(const std::string& path);

private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> content_;
    ui::Renderer renderer_{1};
    int width_;
    int height_;
};

}  // namespace zuvo::demo
