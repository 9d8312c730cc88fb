#include "WindowHost.h"

#include "WindowManager.h"

#include <SDL2/SDL.h>

#include <chrono>

namespace zuvo::demo {

namespace {

/// Whether a window system may be there; probing for one where none is prints errors of the
/// libraries SDL tries.
bool mayHaveDisplay() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = SDL_getenv(name); value && *value) return true;
    return false;
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::open(const std::string& title, int width, int height, std::string& error) {
    if (!mayHaveDisplay()) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL may still start a driver that shows nothing to anyone (an offscreen
    // or a console one); that counts as no display unless the caller asked for that driver.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (!chosen && driver != "x11" && driver != "wayland") {
        error = "no window system (SDL driver \"" + driver + "\")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<WindowHost> host(new WindowHost());
    host->canvas_ = SdlCanvas::open(title, width, height, SDL_WINDOW_RESIZABLE, error);
    if (!host->canvas_) return nullptr;
    host->window_ = host->canvas_->window();
    return host;
}

WindowHost::~WindowHost() {
    canvas_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowHost::setFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    if (hasWindowManager(window_)) {
        if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
        return;
    }
    // Without a manager SDL only pretends: it reports the display's size while the window keeps
    // its own. Covering the display by hand is what full screen means there.
    if (fullscreen) coverDisplay();
    else restoreWindowed();
}

void WindowHost::coverDisplay() {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
    fullscreen_ = true;
}

void WindowHost::restoreWindowed() {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    fullscreen_ = false;
}

void WindowHost::run(DemoScreen& screen, dispatch::RunLoop& loop, FrameCounter& counter, const WindowEvents& events,
                     const RunLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto nextStatus = start;
    // Vsync paces presenting where the display has it; elsewhere (a dummy driver, some X
    // servers) frames are held to 60 a second.
    constexpr auto kFrame = std::chrono::microseconds(16667);
    auto frameStart = start;
    while (!quit_) {
        frameStart = Clock::now();
        if (!handleEvents(screen, events)) break;
        loop.runPending();
        const ui::Bitmap& bitmap = screen.render();
        counter.rendered(screen);
        canvas_->present(bitmap);  // waits for the display's next refresh (vsync)
        if (events.afterPresent) events.afterPresent();
        const auto now = Clock::now();
        if (now >= nextStatus && events.status) {
            SDL_SetWindowTitle(window_, events.status().c_str());
            nextStatus = now + std::chrono::seconds(1);
        }
        if (counter.reached(limits)) break;
        if (limits.seconds && std::chrono::duration<double>(now - start).count() >= *limits.seconds) break;
        const auto spent = Clock::now() - frameStart;
        if (spent < kFrame)
            SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(kFrame - spent).count()));
    }
}

namespace {

std::string keyName(SDL_Keycode key) { return SDL_GetKeyName(key); }

/// The window an event is for; 0 for events of no window (quitting, devices).
Uint32 eventWindow(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    // Keys count in the main window only: SDL reports a key that X still counts as pressed
    // when another window takes the focus (the floating window appearing under the pointer)
    // as pressed again, in that window.
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    default: return 0;
    }
}

}  // namespace

bool WindowHost::forAnotherWindow(const SDL_Event& event) const {
    const Uint32 id = eventWindow(event);
    return id != 0 && id != canvas_->windowId();
}

bool WindowHost::handleEvents(DemoScreen& screen, const WindowEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (forAnotherWindow(event)) {
            if (events.otherWindow) events.otherWindow(event);
            continue;
        }
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                screen.resize(event.window.data1, event.window.data2);
                if (events.onResize) events.onResize(event.window.data1, event.window.data2);
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && events.onFocus) events.onFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && events.onFocus) events.onFocus(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            pointerDown_ = true;
            screen.pointer(ui::PointerEvent::Type::down, event.button.x, event.button.y);
            if (event.button.clicks == 2 && events.onDoubleClick) events.onDoubleClick();
            break;
        case SDL_MOUSEMOTION:
            if (pointerDown_) screen.pointer(ui::PointerEvent::Type::move, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
            pointerDown_ = false;
            screen.pointer(ui::PointerEvent::Type::up, event.button.x, event.button.y);
            break;
        case SDL_KEYDOWN:
            if (events.onKey && !event.key.repeat) events.onKey(keyName(event.key.keysym.sym));
            break;
        default:
            break;
        }
    }
    return true;
}

}  // namespace zuvo::demo
