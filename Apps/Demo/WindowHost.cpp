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
    host->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE);
    if (host->window_)
        host->renderer_ = SDL_CreateRenderer(host->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!host->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    return host;
}

WindowHost::~WindowHost() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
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
        present(bitmap);  // waits for the display's next refresh (vsync)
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

}  // namespace

bool WindowHost::handleEvents(DemoScreen& screen, const WindowEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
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
            if (events.onKey) events.onKey(keyName(event.key.keysym.sym));
            break;
        default:
            break;
        }
    }
    return true;
}

void WindowHost::present(const ui::Bitmap& bitmap) {
    if (!texture_ || textureWidth_ != bitmap.width() || textureHeight_ != bitmap.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        // The toolkit's bitmaps are native-endian premultiplied 0xAARRGGBB words: ARGB8888 as is.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, bitmap.width(),
                                     bitmap.height());
        textureWidth_ = bitmap.width();
        textureHeight_ = bitmap.height();
    }
    SDL_UpdateTexture(texture_, nullptr, bitmap.data(), bitmap.stride());
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace zuvo::demo
