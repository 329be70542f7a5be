#pragma once
// A PNG file the program wrote (a snapshot, a frame dump), read back by the program's own reader
// as the program's own picture type, and the colour of one of its pixels.
#include <filesystem>

#include "platform/console/bitmap.h"
#include "platform/raster/palette.h"

namespace testing_support {

// The pixels of the PNG file at `path` (raster::ReadPng), transparency dropped; throws when the
// file cannot be read or is not a PNG.
console::Bitmap ReadPngFile(const std::filesystem::path& path);

// The colour of the pixel at (x, y), counted from the top left.
raster::Rgb PixelAt(const console::Bitmap& picture, int x, int y);

}  // namespace testing_support
