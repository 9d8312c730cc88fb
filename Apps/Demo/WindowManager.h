#pragma once

struct SDL_Window;

namespace zuvo::demo {

/// Whether a window manager looks after `window`: one that can make it full screen when asked.
/// A bare X server (Xvfb, a kiosk) has none; every Wayland compositor is one.
bool hasWindowManager(SDL_Window* window);

}  // namespace zuvo::demo
