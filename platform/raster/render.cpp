#include "platform/raster/render.h"

#include <algorithm>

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
    case Cell::Part::Single:
      return NarrowGlyph(cell.byte);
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

// One cell: its glyph half in its colour on black, then picture pixels wherever a picture covers.
void DrawCell(const console::ConsoleHost& host, Image& image, int x, int y) {
  const uint8_t* glyph = CellGlyph(host, x, y);
  const Rgb fg = Foreground(host.CellAt(x, y).attr);
  const int px0 = x * kCellWidth;
  for (int row = 0; row < kCellHeight; ++row) {
    const int py = y * kCellHeight + row;
    uint8_t* out = image.Pixel(px0, py);
    const unsigned bits = glyph[row];
    for (int i = 0; i < kCellWidth; ++i, out += 3) {
      if (host.Covered(px0 + i, py)) {
        const uint8_t* picture = host.PicturePixel(px0 + i, py);
        out[0] = picture[0];
        out[1] = picture[1];
        out[2] = picture[2];
      } else if (bits & (0x80u >> i)) {
        out[0] = fg.r;
        out[1] = fg.g;
        out[2] = fg.b;
      } else {
        out[0] = out[1] = out[2] = 0;
      }
    }
  }
}

}  // namespace

void RenderCells(const console::ConsoleHost& host, Image& image, int x0, int y0, int x1, int y1) {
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

Image RenderFrame(const console::ConsoleHost& host) {
  Image image;
  RenderCells(host, image, 0, 0, host.Width(), host.Height());
  return image;
}

}  // namespace raster
