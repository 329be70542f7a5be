#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/embedded_pictures.h"
#include "platform/paths/arriving_files.h"
#include "platform/raster/png_file.h"

// On the web page the pictures travel in the page's data package beside the program, unpacked in
// /pictures before it starts (kept out of the WebAssembly file, which stays small to load). They
// travel as PNG (tools/web/pictures_as_png.py: a sixteenth of the BMPs' bytes) and are given to the
// catalogue as the BMP files that the other builds embed, the same pixels. Each is read once,
// when first asked for, and kept for the rest of the run. The splash's and the menu's pictures
// come with the program; the others arrive while it starts, and a screen that asks for one before
// then waits for it.
namespace {

constexpr const char* kPictureFolder = "/pictures";
constexpr const char* kPictureSuffix = ".png";

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// `image` as a 24-bit BMP file stored top row first; empty for an empty image.
std::vector<uint8_t> AsBmp(const raster::RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  const uint32_t stride = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = stride * static_cast<uint32_t>(image.height);
  constexpr uint32_t kHeaderBytes = 14 + 40;
  std::vector<uint8_t> bmp;
  bmp.reserve(kHeaderBytes + pixelBytes);
  bmp.push_back('B');
  bmp.push_back('M');
  PutLittleEndian(bmp, kHeaderBytes + pixelBytes, 4);
  PutLittleEndian(bmp, 0, 4);
  PutLittleEndian(bmp, kHeaderBytes, 4);
  PutLittleEndian(bmp, 40, 4);
  PutLittleEndian(bmp, static_cast<uint32_t>(image.width), 4);
  PutLittleEndian(bmp, static_cast<uint32_t>(-image.height), 4);  // negative: top row first
  PutLittleEndian(bmp, 1, 2);
  PutLittleEndian(bmp, 24, 2);
  PutLittleEndian(bmp, 0, 4);  // uncompressed
  PutLittleEndian(bmp, pixelBytes, 4);
  for (int i = 0; i < 4; ++i) PutLittleEndian(bmp, 0, 4);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* rgba = &image.rgba[static_cast<size_t>(y) * image.width * 4];
    for (int x = 0; x < image.width; ++x, rgba += 4) {
      bmp.push_back(rgba[2]);
      bmp.push_back(rgba[1]);
      bmp.push_back(rgba[0]);
    }
    for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < stride; ++pad)
      bmp.push_back(0);
  }
  return bmp;
}

const std::vector<uint8_t>& PictureBytes(int id) {
  static std::map<int, std::vector<uint8_t>> read;
  auto [at, added] = read.try_emplace(id);
  if (added) {
    const std::string path =
        std::string(kPictureFolder) + "/" + std::to_string(id) + kPictureSuffix;
    paths::WaitUntilArrived(path);
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
    // A picture that cannot be read stays empty: the catalogue takes it as missing.
    if (const auto image = raster::ReadPng(png)) at->second = AsBmp(*image);
  }
  return at->second;
}

}  // namespace

std::span<const uint8_t> EmbeddedPicture(int id) { return PictureBytes(id); }

// The page shows the emblem as its own icon; the program needs none.
std::span<const uint8_t> EmbeddedEmblem() { return {}; }
