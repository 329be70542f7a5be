#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The program's picture in memory, which its pictures and the console drawn to pixels share.
namespace console {

// A picture in memory: 24-bit colour, top row first, 3 bytes (R, G, B) per pixel. The program's
// pictures, and the console drawn to pixels, are both one.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3

  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* Pixel(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  const uint8_t* Pixel(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
};

}  // namespace console
