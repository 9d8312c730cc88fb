#pragma once

#include <Zuvo/Zuvo.h>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace zuvo::demo {

/// One SDL window that shows the toolkit's bitmaps: the window, its renderer and a streaming
/// texture the size of the last bitmap. SDL's video subsystem must be up; main thread only.
class SdlCanvas {
public:
    /// A window of `width` x `height` with SDL window `flags`; null (with `error`) when SDL
    /// cannot make it.
    static std::unique_ptr<SdlCanvas> open(const std::string& title, int width, int height, std::uint32_t flags,
                                           std::string& error);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    SDL_Window* window() const { return window_; }
    std::uint32_t windowId() const;
    /// Shows `bitmap` stretched over the window; waits for the display's refresh where the
    /// renderer has vsync.
    void present(const ui::Bitmap& bitmap);

private:
    SdlCanvas() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace zuvo::demo
