#pragma once

#include "Platform/UI/Color.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace zuvo::ui {

/// A rendered picture: premultiplied native-endian ARGB32 pixels (B, G, R, A bytes on
/// little-endian machines), the layout a window texture of format ARGB8888 takes as is.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);
    ~Bitmap();
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }
    const std::uint8_t* data() const;
    std::uint8_t* mutableData();
    cairo_surface_t* surface() const { return surface_; }

    /// The pixel at (x, y) with straight alpha; clear outside the bitmap.
    Color pixel(int x, int y) const;
    /// Straight-alpha RGBA bytes, rows packed.
    std::vector<std::uint8_t> rgba() const;
    bool writePng(const std::string& path) const;

    /// Writes straight-alpha RGBA rows (`stride` bytes apart) as a PNG file.
    static bool writePng(const std::string& path, int width, int height, int stride, const std::uint8_t* rgba);

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace zuvo::ui
