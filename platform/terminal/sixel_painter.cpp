/*
 * Turns the cells under pictures into sixel images appended to the terminal output. Paint groups
 * the cells into rectangles, trims them above the terminal's last row and cuts them into tiles;
 * each tile is blanked, then RectPixels gathers and scales its pixels for EncodeSixel. The
 * writer's record of cells and cursor is shared state, so it is told wherever the screen departs
 * from it.
 */
#include "platform/terminal/sixel_painter.h"

#include <algorithm>

#include "platform/terminal/pixel_scale.h"
#include "platform/terminal/sixel_encoder.h"

namespace terminal {

using console::ConsoleHost;
using console::kCellHeight;
using console::kCellWidth;

CellRectPixels RectPixels(const ConsoleHost& host, const CellRect& rect, int cellWidth,
                          int cellHeight) {
  const int w = rect.w * kCellWidth, h = rect.h * kCellHeight;
  // The zero fill matters: pixels outside the mask are never copied, and Paint draws them too, so
  // they must be black.
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 0), mask(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const int py = rect.y * kCellHeight + y;
    const uint8_t* maskRow = host.MaskRow(py) + rect.x * kCellWidth;
    for (int x = 0; x < w; ++x) {
      if (!maskRow[x]) continue;
      mask[static_cast<size_t>(y) * w + x] = 255;
      const uint8_t* pixel = host.PicturePixel(rect.x * kCellWidth + x, py);
      for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = pixel[c];
    }
  }
  CellRectPixels out;
  out.width = rect.w * cellWidth;
  out.height = rect.h * cellHeight;
  if (cellWidth == kCellWidth && cellHeight == kCellHeight) {
    out.rgb = std::move(rgb);
    out.mask = std::move(mask);
  } else {
    out.rgb = ScaleArea(rgb.data(), w, h, static_cast<size_t>(w) * 3, 3, out.width, out.height);
    out.mask = ScaleArea(mask.data(), w, h, static_cast<size_t>(w), 1, out.width, out.height);
  }
  // Scaling can leave values between 0 and 255 along a picture's edge; 127 becomes 0 and 128
  // becomes 1.
  for (uint8_t& m : out.mask) m = m >= 128 ? 1 : 0;
  return out;
}

void SixelPainter::Paint(const ConsoleHost& host, const std::vector<GridPos>& cells,
                         ScreenWriter& writer, std::string& out) {
  const int lastRow = writer.TerminalRows() - 1;
  // The most cells one image may span (a terminal drops a larger image whole).
  const int tileColumns = std::max(1, traits_.sixelMaxWidth / traits_.cellWidth);
  // At least one cell, since a step of zero would keep the tile loops from ending.
  const int tileRows = std::max(1, traits_.sixelMaxHeight / traits_.cellHeight);
  for (CellRect rect : GroupCells(cells)) {
    if (rect.y + rect.h > lastRow) {
      // With 24 rows lastRow is 23: a rectangle at y 20, 4 high, has row 23 forgotten, as Draw
      // already took it as painted, and keeps 3 rows.
      for (int y = std::max(rect.y, lastRow); y < rect.y + rect.h; ++y)
        for (int x = rect.x; x < rect.x + rect.w; ++x) writer.ForgetCell(x, y);
      rect.h = lastRow - rect.y;
      if (rect.h <= 0) continue;
    }
    for (int y = rect.y; y < rect.y + rect.h; y += tileRows) {
      for (int x = rect.x; x < rect.x + rect.w; x += tileColumns) {
        const CellRect tile{x, y, std::min(tileColumns, rect.x + rect.w - x),
                            std::min(tileRows, rect.y + rect.h - y)};
        // The cells are blanked first: over a slow link the old text would show through for as
        // long as the picture takes to arrive.
        writer.SetColours(7, true, out);
        for (int row = tile.y; row < tile.y + tile.h; ++row) {
          writer.MoveTo(tile.x, row, out);
          // Erasing leaves the cursor in place, so the writer's known position stays right.
          out += "\x1B[" + std::to_string(tile.w) + "X";
        }
        CellRectPixels pixels = RectPixels(host, tile, traits_.cellWidth, traits_.cellHeight);
        // Under a picture's edge a cell is black where the picture is not: the whole cell is drawn.
        std::fill(pixels.mask.begin(), pixels.mask.end(), 1);
        writer.MoveTo(tile.x, tile.y, out);
        out += EncodeSixel(pixels.rgb.data(), pixels.mask.data(), pixels.width, pixels.height,
                           traits_.colourRegisters);
        // Where the cursor rests after a sixel varies between terminals, so the next move must be
        // absolute.
        writer.ForgetCursorPosition();
      }
    }
  }
}

}  // namespace terminal
