/*
 * Puts the toolkit's bitmaps on screen through SDL. `open` makes the window and then its renderer,
 * while the texture is made by the first `present` and replaced when a bitmap of another size
 * arrives. The destructor tears down whatever was made, which also serves an `open` that fails
 * halfway.
 */
#include "SdlCanvas.h"

#include <SDL2/SDL.h>

namespace zuvo::demo {

std::unique_ptr<SdlCanvas> SdlCanvas::open(const std::string& title, int width, int height, std::uint32_t flags,
                                           std::string& error) {
    std::unique_ptr<SdlCanvas> canvas(new SdlCanvas());
    canvas->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (canvas->window_) canvas->renderer_ = SDL_CreateRenderer(canvas->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // The renderer stays null when either step failed, so one test covers both. The message is
    // copied out before the canvas, and a window it may hold, is destroyed.
    if (!canvas->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    return canvas;
}

SdlCanvas::~SdlCanvas() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

std::uint32_t SdlCanvas::windowId() const { return SDL_GetWindowID(window_); }

void SdlCanvas::present(const ui::Bitmap& bitmap) {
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
