#pragma once

#include "DemoScreen.h"
#include "FramePump.h"
#include "SdlCanvas.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace zuvo::demo {

/// What the window reports to the demo, on the main thread.
struct WindowEvents {
    /// A key, as SDL names it ("Space", "Left", "F", ...).
    std::function<void(const std::string& key)> onKey;
    std::function<void(bool focused)> onFocus;
    /// A double click of the left button.
    std::function<void()> onDoubleClick;
    /// The window's new size in points, after the screen took it.
    std::function<void(int width, int height)> onResize;
    /// The text of the window's title, asked about once a second.
    std::function<std::string()> status;
    /// After each frame of the window was shown (other windows draw theirs then).
    std::function<void()> afterPresent;
    /// Pointer and window events of the application's other windows (keys go to `onKey`).
    std::function<void(const SDL_Event&)> otherWindow;
};

/// A real window (SDL2) showing the screen at the display's frame rate: the main queue's work
/// runs between frames on the same thread, pointer input goes to the screen, and resizing the
/// window resizes the screen.
class WindowHost {
public:
    /// Opens the window; null (with `error`) when no display can be used.
    static std::unique_ptr<WindowHost> open(const std::string& title, int width, int height, std::string& error);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    /// Full screen on or off: asked of the window manager, or done by covering the display where
    /// there is none.
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen_; }
    /// Ends `run` after the current frame.
    void quit() { quit_ = true; }

    /// Runs frames until the window closes, `quit()` or a limit.
    void run(DemoScreen& screen, dispatch::RunLoop& loop, FrameCounter& counter, const WindowEvents& events,
             const RunLimits& limits);

private:
    WindowHost() = default;
    bool handleEvents(DemoScreen& screen, const WindowEvents& events);
    bool forAnotherWindow(const SDL_Event& event) const;
    void coverDisplay();
    void restoreWindowed();

    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Rect windowed_;

    std::unique_ptr<SdlCanvas> canvas_;
    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
    bool quit_ = false;
    bool pointerDown_ = false;
};

}  // namespace zuvo::demo
