/*
 * Converts between tightly packed pixel buffers and PNG through libpng's simplified API, writing
 * RGB to a named file and reading RGBA from memory.
 */
#include "platform/raster/png_file.h"

#include <png.h>

namespace raster {

bool WritePng(const console::Bitmap& image, const std::string& path) {
  // libpng gets a bare pointer with no length, so the buffer must match the dimensions exactly: 2
  // x 2 pixels need 12 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return written;
}

std::optional<RgbaImage> ReadPng(std::span<const uint8_t> file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) return std::nullopt;
  // Set after the header is read and before PNG_IMAGE_SIZE, which depends on it; libpng then
  // converts any source layout to four bytes a pixel.
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace raster
