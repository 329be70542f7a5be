/*
 * Renders a line of UTF-8 text into an RGB bitmap. CellGlyphs turns the text into one glyph
 * pointer per console cell, and both RenderText and TextColumns use that list, so image width and
 * column count agree. RenderText starts from black, and DrawGlyphCell sets only the lit pixels.
 */
#include "platform/window/text_image.h"

#include <string>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "platform/raster/glyphs.h"

namespace window {
namespace {

void DrawGlyphCell(console::Bitmap& image, int column, const uint8_t* glyph, raster::Rgb colour) {
  for (int row = 0; row < console::kCellHeight; ++row) {
    for (int bit = 0; bit < console::kCellWidth; ++bit) {
      // The highest bit is the leftmost pixel: a glyph row of 0x81 lights pixels 0 and 7.
      if (!(glyph[row] & (0x80 >> bit))) continue;
      uint8_t* p = image.Pixel(column * console::kCellWidth + bit, row);
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
    }
  }
}

// The glyph of every cell the text takes: one narrow glyph, or one half of a two-cell glyph.
std::vector<const uint8_t*> CellGlyphs(std::string_view utf8) {
  std::vector<const uint8_t*> cells;
  // The loop has no step of its own; it ends because DecodeUtf8 moves `pos` on.
  for (size_t pos = 0; pos < utf8.size();) {
    const std::string bytes = cp949::FromUnicode(cp949::DecodeUtf8(utf8, pos));
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // Without a wide glyph a two-byte character falls to the branch below and takes one cell, as
    // '?'.
    const uint8_t* left = bytes.size() == 2 ? raster::WideGlyphHalf(b[0], b[1], 0) : nullptr;
    if (left) {
      cells.push_back(left);
      cells.push_back(raster::WideGlyphHalf(b[0], b[1], 1));
    } else {
      cells.push_back(raster::NarrowGlyph(bytes.size() == 1 ? b[0] : '?'));
    }
  }
  return cells;
}

}  // namespace

console::Bitmap RenderText(std::string_view utf8, raster::Rgb colour) {
  const std::vector<const uint8_t*> cells = CellGlyphs(utf8);
  console::Bitmap image;
  image.width = static_cast<int>(cells.size()) * console::kCellWidth;
  image.height = console::kCellHeight;
  image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
  for (size_t i = 0; i < cells.size(); ++i)
    DrawGlyphCell(image, static_cast<int>(i), cells[i], colour);
  return image;
}

int TextColumns(std::string_view utf8) { return static_cast<int>(CellGlyphs(utf8).size()); }

}  // namespace window
