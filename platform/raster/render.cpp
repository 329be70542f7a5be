#include "platform/raster/render.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/glyphs.h"
#include "platform/raster/palette.h"

namespace raster {

namespace {

using console::Cell;
using console::kCellHeight;
using console::kCellWidth;

// The glyph half that cell (x, y) shows. A two-byte character's left half sits in its lead cell
// and its right half in its trail cell; a lead or trail without its partner, or a pair that is no
// character, shows '?'.
const uint8_t* CellGlyph(const console::ConsoleHost& host, int x, int y) {
  const Cell& cell = host.CellAt(x, y);
  const uint8_t* glyph = nullptr;
  switch (cell.part) {
    case Cell::Part::Single: return NarrowGlyph(cell.byte);
    case Cell::Part::Lead:
      if (x + 1 < host.Width() && host.CellAt(x + 1, y).part == Cell::Part::Trail) {
        glyph = WideGlyphHalf(cell.byte, host.CellAt(x + 1, y).byte, 0);
      }
      break;
    case Cell::Part::Trail:
      if (x > 0 && host.CellAt(x - 1, y).part == Cell::Part::Lead) {
        glyph = WideGlyphHalf(host.CellAt(x - 1, y).byte, cell.byte, 1);
      }
      break;
  }
  return glyph ? glyph : NarrowGlyph('?');
}

// The 4 pixels of each half row (nibble, leftmost pixel the high bit) in each attribute's colour
// on black, so that a glyph row is two copies.
struct NibbleTable {
  uint8_t pixels[16][16][12] = {};  // [attr][nibble][RGB x 4]
  constexpr NibbleTable() {
    for (int attr = 0; attr < 16; ++attr) {
      const Rgb fg = Foreground(static_cast<uint8_t>(attr));
      for (int nibble = 0; nibble < 16; ++nibble) {
        for (int i = 0; i < 4; ++i) {
          const bool lit = nibble & (8 >> i);
          pixels[attr][nibble][i * 3] = lit ? fg.r : 0;
          pixels[attr][nibble][i * 3 + 1] = lit ? fg.g : 0;
          pixels[attr][nibble][i * 3 + 2] = lit ? fg.b : 0;
        }
      }
    }
  }
};
constexpr NibbleTable kNibbles;

// One cell: its glyph half in its colour on black, then picture pixels wherever a picture covers.
void DrawCell(const console::ConsoleHost& host, console::Bitmap& image, int x, int y) {
  const uint8_t* glyph = CellGlyph(host, x, y);
  const auto& colour = kNibbles.pixels[host.CellAt(x, y).attr & 0x0F];
  const int px0 = x * kCellWidth;
  for (int row = 0; row < kCellHeight; ++row) {
    const int py = y * kCellHeight + row;
    const uint8_t* mask = host.MaskRow(py) + px0;
    static_assert(console::kCellWidth == sizeof(uint64_t));
    uint64_t coverage;  // the cell's 8 mask bytes at once
    std::memcpy(&coverage, mask, sizeof coverage);
    const bool covered = coverage != 0;
    uint8_t* out = image.Pixel(px0, py);
    std::memcpy(out, colour[glyph[row] >> 4], 12);
    std::memcpy(out + 12, colour[glyph[row] & 0x0F], 12);
    if (!covered) continue;
    for (int i = 0; i < kCellWidth; ++i) {
      if (mask[i]) std::memcpy(out + i * 3, host.PicturePixel(px0 + i, py), 3);
    }
  }
}

}  // namespace

void RenderCells(const console::ConsoleHost& host, console::Bitmap& image, int x0, int y0, int x1,
                 int y1) {
  if (image.width != host.PixelWidth() || image.height != host.PixelHeight()) {
    image.width = host.PixelWidth();
    image.height = host.PixelHeight();
    image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
  }
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, host.Width());
  y1 = std::min(y1, host.Height());
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) DrawCell(host, image, x, y);
  }
}

console::Bitmap RenderFrame(const console::ConsoleHost& host) {
  console::Bitmap image;
  RenderCells(host, image, 0, 0, host.Width(), host.Height());
  return image;
}

}  // namespace raster
