/*
 * Wraps a cairo ARGB32 surface as a movable pixel buffer and converts between cairo's
 * premultiplied native-endian words and plain RGBA bytes. Reads go through `data()`, which flushes
 * pending drawing first, and the colour getters then undo the premultiplication. The static
 * `writePng` goes the other way, filling a temporary bitmap that the member overload writes out. A
 * moved-from bitmap has no surface and zero size.
 */
#include "Platform/UI/Render/Bitmap.h"

#include "Platform/UI/Render/PngFile.h"

#include <cairo.h>

#include <cstring>
#include <utility>

namespace zuvo::ui {
namespace {

// Adding `a / 2` rounds to nearest: c 64 with a 128 gives 16384 / 128 = 128. At zero alpha the
// colour is lost, so 0 is returned and the division avoided.
std::uint8_t unpremultiply(std::uint32_t c, std::uint32_t a) {
    return a == 0 ? 0 : static_cast<std::uint8_t>((c * 255 + a / 2) / a);
}

}  // namespace

Bitmap::Bitmap(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo chooses the row length in bytes, so row offsets must use this and not width times 4.
    stride_ = cairo_image_surface_get_stride(surface_);
}

Bitmap::~Bitmap() {
    if (surface_) cairo_surface_destroy(surface_);
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      stride_(std::exchange(other.stride_, 0)), surface_(std::exchange(other.surface_, nullptr)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    // Without this check, self-assignment would destroy the surface it is about to keep.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        stride_ = std::exchange(other.stride_, 0);
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

const std::uint8_t* Bitmap::data() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

// After writing through this pointer, call `cairo_surface_mark_dirty` before cairo uses the
// surface again.
std::uint8_t* Bitmap::mutableData() {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

Color Bitmap::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    std::uint32_t p;
    // Reading a whole word keeps the shifts below right on either byte order.
    std::memcpy(&p, data() + std::size_t(y) * std::size_t(stride_) + std::size_t(x) * 4, 4);
    std::uint32_t a = p >> 24;
    return {unpremultiply((p >> 16) & 0xFF, a) / 255.0, unpremultiply((p >> 8) & 0xFF, a) / 255.0,
            unpremultiply(p & 0xFF, a) / 255.0, a / 255.0};
}

std::vector<std::uint8_t> Bitmap::rgba() const {
    std::vector<std::uint8_t> out(std::size_t(width_) * std::size_t(height_) * 4);
    const std::uint8_t* base = data();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint32_t p;
            std::memcpy(&p, base + std::size_t(y) * std::size_t(stride_) + std::size_t(x) * 4, 4);
            std::uint32_t a = p >> 24;
            // Output rows are packed without stride padding: in a bitmap 3 wide, x 2 of row 1
            // starts at byte 20.
            std::uint8_t* o = &out[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
            o[0] = unpremultiply((p >> 16) & 0xFF, a);
            o[1] = unpremultiply((p >> 8) & 0xFF, a);
            o[2] = unpremultiply(p & 0xFF, a);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

bool Bitmap::writePng(const std::string& path) const {
    if (!surface_) return false;
    cairo_surface_flush(surface_);
    return writeArgbPng(path, width(), height(), stride(), data());
}

bool Bitmap::writePng(const std::string& path, int width, int height, int stride, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    Bitmap bitmap(width, height);
    std::uint8_t* dst = bitmap.mutableData();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = rgba + std::size_t(y) * std::size_t(stride);
        for (int x = 0; x < width; ++x, src += 4) {
            std::uint32_t a = src[3];
            // Premultiplies with rounding: 200 at alpha 128 gives 25727 / 255 = 100.
            std::uint32_t p = (a << 24) | (((src[0] * a + 127) / 255) << 16) | (((src[1] * a + 127) / 255) << 8) |
                              ((src[2] * a + 127) / 255);
            std::memcpy(dst + std::size_t(y) * std::size_t(bitmap.stride()) + std::size_t(x) * 4, &p, 4);
        }
    }
    // Tells cairo that the pixels were changed behind its back, before the surface is flushed and
    // read.
    cairo_surface_mark_dirty(bitmap.surface());
    return bitmap.writePng(path);
}

}  // namespace zuvo::ui
