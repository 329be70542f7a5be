/*
 * Turns the bytes of a BMP file into a top-down RGB bitmap. The checks run in an order that lets
 * each one rely on those before it: minimum size, header fields, then the pixel range against the
 * file size. Memory is allocated only once all have passed.
 */
#include "platform/console/bmp.h"

namespace console {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER; the later versions only add fields
constexpr uint32_t kNoCompression = 0;    // BI_RGB
constexpr int32_t kMaxSide = 1 << 15;     // far beyond any console window

// Little-endian read; the caller makes sure that at + 3 lies inside the span. The top byte is cast
// before its shift because as an int it could reach the sign bit.
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

std::optional<Bitmap> DecodeBmp(std::span<const uint8_t> file) {
  if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
    return std::nullopt;
  const uint32_t pixelOffset = U32(file, 10);
  const uint32_t infoSize = U32(file, 14);
  if (infoSize < kInfoHeaderSize || kFileHeaderSize + infoSize > file.size()) return std::nullopt;

  const auto width = static_cast<int32_t>(U32(file, 18));
  const auto storedHeight = static_cast<int32_t>(U32(file, 22));
  const uint16_t planes = U16(file, 26);
  const uint16_t bitsPerPixel = U16(file, 28);
  const uint32_t compression = U32(file, 30);
  if (planes != 1 || bitsPerPixel != 24 || compression != kNoCompression) return std::nullopt;

  // A negative height marks rows stored top row first.
  const bool topDown = storedHeight < 0;
  // The range test comes before the negation below, since the lowest int32_t has no positive
  // counterpart.
  if (width <= 0 || width > kMaxSide || storedHeight == 0 || storedHeight < -kMaxSide ||
      storedHeight > kMaxSide) {
    return std::nullopt;
  }
  const int32_t height = topDown ? -storedHeight : storedHeight;

  // For a width of 5, 15 bytes of pixels round up to a stride of 16.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;  // rows are padded to 4 bytes
  // The offset is compared with the size first, so the subtraction cannot wrap; dividing by the
  // stride avoids a product that could overflow.
  if (pixelOffset < kFileHeaderSize + infoSize || pixelOffset > file.size() ||
      (file.size() - pixelOffset) / stride < static_cast<size_t>(height)) {
    return std::nullopt;
  }

  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int32_t y = 0; y < height; ++y) {
    // With a height of 3 stored bottom-up, output row 0 comes from stored row 2.
    const int32_t storedRow = topDown ? y : height - 1 - y;
    const uint8_t* in = file.data() + pixelOffset + static_cast<size_t>(storedRow) * stride;
    uint8_t* out = bitmap.rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int32_t x = 0; x < width; ++x, in += 3, out += 3) {  // stored as B, G, R
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  return bitmap;
}

}  // namespace console
