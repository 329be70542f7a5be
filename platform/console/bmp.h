#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "platform/console/bitmap.h"

// Reading the BMP files the program's pictures are baked to.
namespace console {

// Decodes a BMP file held in memory. Only what the program's pictures use is taken:
// 24 bits per pixel, uncompressed (BI_RGB), stored bottom-up or top-down. Anything else,
// and any file too short for what its header promises, gives nothing.
std::optional<Bitmap> DecodeBmp(std::span<const uint8_t> file);

}  // namespace console
