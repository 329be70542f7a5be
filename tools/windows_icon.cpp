// Build-time generator: makes the Windows icon of Tarvelin.exe from one of its own pictures, a
// 24-bit bottom-up BMP of 256 x 256 pixels (the splash logo).
//
//   windows_icon PICTURE_BMP OUTPUT_ICO
//
// The icon holds the picture at 256, 32 and 16 pixels (averaged down), each as a 32-bit
// image with an all-opaque mask, the form every Windows version reads.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kSource = 256;

uint32_t Read32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One icon image: header, bottom-up BGRA rows, then the mask (one bit a pixel, rows of 4 bytes).
std::string IconImage(const std::vector<uint8_t>& bgr, int size) {
  std::string out;
  Put32(out, 40);
  Put32(out, size);
  Put32(out, size * 2);  // the colour rows and the mask's
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  const int step = kSource / size;
  for (int y = 0; y < size; ++y) {  // bottom-up, as the source
    for (int x = 0; x < size; ++x) {
      unsigned sum[3] = {};
      for (int dy = 0; dy < step; ++dy) {
        for (int dx = 0; dx < step; ++dx) {
          const size_t at = (static_cast<size_t>(y * step + dy) * kSource + x * step + dx) * 3;
          for (int c = 0; c < 3; ++c) sum[c] += bgr[at + c];
        }
      }
      for (int c = 0; c < 3; ++c) out += static_cast<char>(sum[c] / (step * step));
      out += static_cast<char>(0xFF);
    }
  }
  const int maskRow = (size + 31) / 32 * 4;
  out.append(static_cast<size_t>(maskRow) * size, '\0');
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: windows_icon PICTURE_BMP OUTPUT_ICO\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bmp{std::istreambuf_iterator<char>(in), {}};
  if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0 || Read32(bmp, 18) != kSource || Read32(bmp, 22) != kSource ||
      (Read32(bmp, 28) & 0xFFFF) != 24 || bmp.size() < Read32(bmp, 10) + kSource * kSource * 3) {
    std::cerr << "windows_icon: " << argv[1] << " is not a 24-bit bottom-up BMP of 256 x 256 pixels\n";
    return 1;
  }
  const std::vector<uint8_t> bgr(bmp.begin() + Read32(bmp, 10), bmp.begin() + Read32(bmp, 10) + kSource * kSource * 3);

  const int sizes[] = {256, 32, 16};  // whole divisors of 256, so each pixel averages a square
  std::vector<std::string> images;
  for (int size : sizes) images.push_back(IconImage(bgr, size));

  std::string ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    ico += static_cast<char>(sizes[i] & 0xFF);  // 0 stands for 256
    ico += static_cast<char>(sizes[i] & 0xFF);
    ico += '\0';
    ico += '\0';
    Put16(ico, 1);
    Put16(ico, 32);
    Put32(ico, static_cast<uint32_t>(images[i].size()));
    Put32(ico, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::string& image : images) ico += image;
  std::ofstream out(argv[2], std::ios::binary);
  out << ico;
  out.close();
  if (!out) {
    std::cerr << "windows_icon: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
