#pragma once

#include <cstdint>
#include <string>

namespace zuvo::ui {

/// Writes premultiplied native-endian 0xAARRGGBB pixels (cairo's ARGB32) as an 8-bit RGBA PNG
/// file. Written for speed (zlib's fastest level, one cheap filter): a 960 x 540 frame takes
/// a fifth of the time of cairo's own writer, for a somewhat larger file. False when the file
/// cannot be written.
bool writeArgbPng(const std::string& path, int width, int height, int stride, const std::uint8_t* pixels);

}  // namespace zuvo::ui
