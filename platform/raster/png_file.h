#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/console/bitmap.h"

// PNG files: written for snapshots (zlib alone), read for the window's emblem (libpng).
namespace raster {

// Writes `image` as an 8-bit RGB PNG file; false when the file cannot be written.
bool WritePng(const console::Bitmap& image, const std::string& path);

// A picture with transparency: top row first, 4 bytes (R, G, B, A) per pixel.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

// The pixels of a PNG file held in memory; none when the bytes are not a PNG that can be read.
std::optional<RgbaImage> ReadPng(std::span<const uint8_t> file);

}  // namespace raster
