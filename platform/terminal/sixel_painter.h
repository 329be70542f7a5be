#pragma once
#include "platform/terminal/picture_painter.h"

// The terminal's pictures as sixel images.
namespace terminal {

// Pictures as sixel images painted into the cells they cover, rectangle by rectangle, scaled to
// the terminal's cells. Text written into a cell replaces the picture there, so the writer's
// ordinary work takes cells back. A sixel never reaches the terminal's last row (it would scroll
// the screen) nor exceeds the terminal's largest image (a larger rectangle goes as tiles that
// each fit), and the cursor is placed anew after each.
class SixelPainter : public PicturePainter {
 public:
  explicit SixelPainter(const TerminalTraits& traits) : traits_(traits) {}
  void Reset(std::string&) override {}
  void Paint(const console::ConsoleHost& host, const std::vector<GridPos>& cells,
             ScreenWriter& writer, std::string& out) override;

 private:
  TerminalTraits traits_;
};

// The console pixels of a rectangle of cells, with the picture mask, scaled to terminal pixels.
struct CellRectPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;   // black where no picture lies
  std::vector<uint8_t> mask;  // 1 where a picture lies
};
CellRectPixels RectPixels(const console::ConsoleHost& host, const CellRect& rect, int cellWidth,
                          int cellHeight);

}  // namespace terminal
