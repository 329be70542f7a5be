/*
 * Turns a PNG file into the three-bytes-a-pixel picture that the tests compare, and picks single
 * colours out of it. A file that cannot be opened or decoded throws, so a test stops there instead
 * of judging an empty picture.
 */
#include "tests/support/png_picture.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/raster/png_file.h"

namespace testing_support {

console::Bitmap ReadPngFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
  const std::optional<raster::RgbaImage> image = raster::ReadPng(bytes);
  if (!image) throw std::runtime_error("cannot decode " + path.string());
  console::Bitmap picture;
  picture.width = image->width;
  picture.height = image->height;
  // Four bytes a pixel become three: two pixels are 8 bytes in and 6 out.
  picture.rgb.reserve(image->rgba.size() / 4 * 3);
  for (size_t i = 0; i + 3 < image->rgba.size(); i += 4)
    picture.rgb.insert(picture.rgb.end(), {image->rgba[i], image->rgba[i + 1], image->rgba[i + 2]});
  return picture;
}

raster::Rgb PixelAt(const console::Bitmap& picture, int x, int y) {
  const uint8_t* p = picture.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

}  // namespace testing_support
