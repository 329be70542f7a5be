// Build-time generator: makes the Windows icon of Tarvelin.exe from the program's emblem, one
// PNG file per size (assets/icons/SIZE.png, square, 256 pixels at most).
//
//   windows_icon OUTPUT_ICO PNG...
//
// Each size becomes a 32-bit image with its transparency and a mask drawn from it, the form every
// Windows version and every tool that takes an icon (the installer's too) reads.
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/windows/little_endian.h"

namespace {

using generator::Put16;
using generator::Put32;

struct Picture {
  int size = 0;
  std::vector<uint8_t> rgba;  // top row first
};

bool ReadPicture(const char* path, Picture& picture) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path) == 0) return false;
  png.format = PNG_FORMAT_RGBA;
  if (png.width != png.height || png.width == 0 || png.width > 256) {
    png_image_free(&png);
    return false;
  }
  picture.size = static_cast<int>(png.width);
  picture.rgba.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

// One icon image: header, bottom-up BGRA rows, then the mask (one bit a pixel, set where the
// picture is transparent; rows of 4 bytes).
std::string IconImage(const Picture& picture) {
  const int size = picture.size;
  std::string out;
  Put32(out, 40);
  Put32(out, size);
  Put32(out, size * 2);  // the colour rows and the mask's
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * size + x) * 4];
      out += static_cast<char>(p[2]);
      out += static_cast<char>(p[1]);
      out += static_cast<char>(p[0]);
      out += static_cast<char>(p[3]);
    }
  }
  const int maskRow = (size + 31) / 32 * 4;
  for (int y = size - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(maskRow), '\0');
    for (int x = 0; x < size; ++x) {
      if (picture.rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] == 0)
        row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
    }
    out += row;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: windows_icon OUTPUT_ICO PNG...\n";
    return 2;
  }
  std::vector<Picture> pictures(static_cast<size_t>(argc - 2));
  std::vector<std::string> images;
  for (int i = 2; i < argc; ++i) {
    Picture& picture = pictures[static_cast<size_t>(i - 2)];
    if (!ReadPicture(argv[i], picture)) {
      std::cerr << "windows_icon: " << argv[i] << " is not a square PNG of 256 pixels or fewer\n";
      return 1;
    }
    images.push_back(IconImage(picture));
  }

  std::string ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    ico += static_cast<char>(pictures[i].size & 0xFF);  // 0 stands for 256
    ico += static_cast<char>(pictures[i].size & 0xFF);
    ico += '\0';
    ico += '\0';
    Put16(ico, 1);
    Put16(ico, 32);
    Put32(ico, static_cast<uint32_t>(images[i].size()));
    Put32(ico, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::string& image : images) ico += image;
  std::ofstream out(argv[1], std::ios::binary);
  out << ico;
  out.close();
  if (!out) {
    std::cerr << "windows_icon: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
