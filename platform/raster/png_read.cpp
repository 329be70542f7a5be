// Reading PNG files (the window's emblem) with libpng.
#include <png.h>

#include "platform/raster/png_file.h"

namespace raster {

std::optional<RgbaImage> ReadPng(std::span<const uint8_t> file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) return std::nullopt;
  // Chosen before the size is computed, since PNG_IMAGE_SIZE depends on it; libpng converts grey,
  // palette or 16-bit files to these four bytes per pixel.
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  // Row stride 0 means rows packed without gaps.
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace raster
