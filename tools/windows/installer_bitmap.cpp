// Build-time generator: makes a picture of the Windows installer's pages (the welcome and finish
// pages' side picture, the other pages' header) from the program's emblem.
//
//   installer_bitmap OUTPUT_BMP WIDTH HEIGHT PNG
//
// The PNG is drawn in the middle of a white WIDTH x HEIGHT picture (the pages' own background),
// its transparency blended in, and written as a 24-bit BMP, the form the installer's pages take.
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/windows/little_endian.h"

using generator::Put16;
using generator::Put32;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: installer_bitmap OUTPUT_BMP WIDTH HEIGHT PNG\n";
    return 2;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgba;
  if (png_image_begin_read_from_file(&png, argv[4]) != 0) {
    png.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) rgba.clear();
  }
  const int pngWidth = static_cast<int>(png.width);
  const int pngHeight = static_cast<int>(png.height);
  if (rgba.empty() || width <= 0 || height <= 0 || pngWidth > width || pngHeight > height) {
    std::cerr << "installer_bitmap: " << argv[4] << " is not a PNG that fits in " << argv[2]
              << " x " << argv[3] << "\n";
    return 1;
  }

  const int left = (width - pngWidth) / 2;
  const int top = (height - pngHeight) / 2;
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  std::string bmp = "BM";
  Put32(bmp, static_cast<uint32_t>(54 + rowBytes * height));
  Put32(bmp, 0);
  Put32(bmp, 54);
  Put32(bmp, 40);
  Put32(bmp, static_cast<uint32_t>(width));
  Put32(bmp, static_cast<uint32_t>(height));  // rows bottom-up
  Put16(bmp, 1);
  Put16(bmp, 24);
  for (int i = 0; i < 6; ++i) Put32(bmp, 0);
  for (int y = height - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(rowBytes), '\0');
    for (int x = 0; x < width; ++x) {
      int rgb[3] = {255, 255, 255};
      const int px = x - left, py = y - top;
      if (px >= 0 && px < pngWidth && py >= 0 && py < pngHeight) {
        const uint8_t* p = &rgba[(static_cast<size_t>(py) * pngWidth + px) * 4];
        for (int c = 0; c < 3; ++c) rgb[c] = (p[c] * p[3] + 255 * (255 - p[3]) + 127) / 255;
      }
      for (int c = 0; c < 3; ++c)
        row[static_cast<size_t>(x * 3 + c)] = static_cast<char>(rgb[2 - c]);
    }
    bmp += row;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << bmp;
  out.close();
  if (!out) {
    std::cerr << "installer_bitmap: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
