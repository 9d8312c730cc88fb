/*
 * Encodes premultiplied pixels through libpng row by row. writeArgbPng owns the file and the
 * libpng structs, writeRows emits the header and rows, and unpremultiply fills the one reused row
 * buffer, since PNG stores straight alpha.
 */
#include "Platform/UI/Render/PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zuvo::ui {
namespace {

/// One row of premultiplied 0xAARRGGBB words as straight R, G, B, A bytes.
void unpremultiply(const std::uint8_t* source, int width, std::uint8_t* row) {
    for (int x = 0; x < width; ++x, row += 4) {
        std::uint32_t p;
        std::memcpy(&p, source + std::size_t(x) * 4, 4);
        const std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Alpha 0 has no colour to recover and would divide by zero; 255 needs no change. Adding a
        // / 2 rounds to nearest: r = 64 at a = 128 gives (16320 + 64) / 128 = 128.
        if (a != 0 && a != 255) {
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        row[0] = std::uint8_t(r), row[1] = std::uint8_t(g), row[2] = std::uint8_t(b), row[3] = std::uint8_t(a);
    }
}

bool writeRows(png_structp png, png_infop info, FILE* file, int width, int height, int stride,
               const std::uint8_t* pixels) {
    // libpng's default error handler jumps back here, so an error in a later call ends in false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        unpremultiply(pixels + std::size_t(y) * std::size_t(stride), width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool writeArgbPng(const std::string& path, int width, int height, int stride, const std::uint8_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either struct could not be created, so this one test covers both.
    const bool written = info && writeRows(png, info, file.get(), width, height, stride, pixels);
    png_destroy_write_struct(&png, &info);
    // stdio may still hold the last bytes; a full disk can show up only at this flush.
    return written && std::fflush(file.get()) == 0;
}

}  // namespace zuvo::ui
