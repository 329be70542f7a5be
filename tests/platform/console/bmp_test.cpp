/*
 * Checks the BMP decoder against files built in memory. One small picture is the reference: a
 * builder writes it out as a file with its rows in either order and a header of a chosen size, and
 * decoding must give back the same pixels. For the refusals the same builder makes a good file,
 * one function spoils it, and the decoder must return no value.
 */
#include "platform/console/bmp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using console::Bitmap;
using console::DecodeBmp;

// BMP numbers are stored low byte first, so 0x0118 would be written as 18 01. The buffer must
// already reach past the last byte written, since indexing does not grow it.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A 3 x 2 picture, odd width so that every stored row carries 3 bytes of padding.
// Pixel (x, y) of the top row first is (10x + 1, 20y + 2, 30 + x + y).
const Bitmap kExpected{3, 2, {1, 2, 30, 11, 2, 31, 21, 2, 32, 1, 22, 31, 11, 22, 32, 21, 22, 33}};

// A BMP file of that picture with a header of `infoSize` bytes, rows stored bottom-up or top-down.
std::vector<uint8_t> Bmp(bool topDown, uint32_t infoSize = 40) {
  // Three pixels take 9 bytes and rows are padded to a multiple of 4, hence 12. With the 40-byte
  // header the pixels start at 54 and the file is 54 + 24 = 78 bytes long.
  const int width = 3, height = 2, stride = 12;
  const uint32_t offset = 14 + infoSize;
  std::vector<uint8_t> b(offset + stride * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, offset);
  Put32(b, 14, infoSize);
  Put32(b, 18, width);
  // A negative height marks rows stored from the top down; the cast keeps its two's complement
  // bits.
  Put32(b, 22, static_cast<uint32_t>(topDown ? -height : height));
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  for (int y = 0; y < height; ++y) {
    // Stored bottom-up, the top row y = 0 goes to stored row 1, the last one in the file.
    const int storedRow = topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const uint8_t* rgb = kExpected.Pixel(x, y);
      uint8_t* out = &b[offset + storedRow * stride + x * 3];
      out[0] = rgb[2];  // B, G, R
      out[1] = rgb[1];
      out[2] = rgb[0];
    }
    b[offset + storedRow * stride + 9] = 0xEE;  // padding bytes are not pixels
  }
  return b;
}

TEST(DecodeBmp, RowsComeOutTopFirstInRgbWhicheverWayTheyAreStored) {
  for (const auto& [name, file] :
       {std::pair{"bottom-up", Bmp(false)}, std::pair{"top-down", Bmp(true)},
        std::pair{"bottom-up, version 5 header", Bmp(false, 124)}}) {
    SCOPED_TRACE(name);
    const auto bitmap = DecodeBmp(file);
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->width, kExpected.width);
    EXPECT_EQ(bitmap->height, kExpected.height);
    EXPECT_EQ(bitmap->rgb, kExpected.rgb);
  }
}

TEST(DecodeBmp, RefusesWhatIsNotAWhole24BitUncompressedFile) {
  // Each function breaks one thing. Height 3 would need 36 bytes of pixels where 24 exist. The
  // huge height times 12 bytes a row is exactly three times 2 to the 32nd, so a size worked out in
  // 32 bits would wrap to 0 and seem to fit.
  const std::vector<std::pair<std::string, std::function<void(std::vector<uint8_t>&)>>> cases = {
      {"last pixel byte missing", [](auto& b) { b.pop_back(); }},
      {"cut inside the header", [](auto& b) { b.resize(30); }},
      {"empty", [](auto& b) { b.clear(); }},
      {"8 bits per pixel", [](auto& b) { Put16(b, 28, 8); }},
      {"32 bits per pixel", [](auto& b) { Put16(b, 28, 32); }},
      {"run-length compressed", [](auto& b) { Put32(b, 30, 1); }},
      {"bit fields", [](auto& b) { Put32(b, 30, 3); }},
      {"not a BMP signature", [](auto& b) { b[1] = 'A'; }},
      {"two planes", [](auto& b) { Put16(b, 26, 2); }},
      {"zero width", [](auto& b) { Put32(b, 18, 0); }},
      {"negative width", [](auto& b) { Put32(b, 18, static_cast<uint32_t>(-3)); }},
      {"zero height", [](auto& b) { Put32(b, 22, 0); }},
      {"height beyond the data", [](auto& b) { Put32(b, 22, 3); }},
      {"huge height", [](auto& b) { Put32(b, 22, 0x40000000); }},
      {"pixels start past the end",
       [](auto& b) { Put32(b, 10, static_cast<uint32_t>(b.size()) + 1); }},
      {"pixels start inside the header", [](auto& b) { Put32(b, 10, 20); }},
      {"old 12-byte core header", [](auto& b) { Put32(b, 14, 12); }},
  };
  for (const auto& [name, spoil] : cases) {
    // The file is built anew for each case, so no damage carries over into the next.
    auto file = Bmp(false);
    spoil(file);
    EXPECT_FALSE(DecodeBmp(file).has_value()) << name;
  }
}

}  // namespace
