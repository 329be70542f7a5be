/*
 * Reduces the pixels behind the given cells to one character and two colours each. Paint groups
 * the cells into rectangles, fetches each rectangle's pixels once, then walks it row by row. Its
 * bytes go straight into `out`, so the writer must be told of each column passed and of the
 * colours left active.
 */
#include "platform/terminal/symbol_painter.h"

#include <string>

#include "platform/console/cp949.h"
#include "platform/terminal/cell_symbols.h"
#include "platform/terminal/sixel_painter.h"

namespace terminal {

namespace {

// Unpacks 0xRRGGBB into SGR parameters: 0xFF8000 gives "255;128;0".
std::string Rgb(uint32_t c) {
  return std::to_string(c >> 16 & 255) + ";" + std::to_string(c >> 8 & 255) + ";" +
         std::to_string(c & 255);
}

class SymbolPainter final : public PicturePainter {
 public:
  explicit SymbolPainter(const TerminalTraits& traits)
      : blankOnly_(traits.ambiguous == AmbiguousWidth::Wide) {}

  void Reset(std::string&) override {}

  void Paint(const console::ConsoleHost& host, const std::vector<GridPos>& cells,
             ScreenWriter& writer, std::string& out) override {
    for (const CellRect& rect : GroupCells(cells)) {
      const CellRectPixels pixels =
          RectPixels(host, rect, console::kCellWidth, console::kCellHeight);
      const int stride = pixels.width * 3;
      std::string lastColours;
      for (int y = 0; y < rect.h; ++y) {
        writer.MoveTo(rect.x, rect.y + y, out);
        for (int x = 0; x < rect.w; ++x) {
          // `stride` spans the whole rectangle, so stepping by it from a cell's top-left pixel
          // stays in that cell's column.
          const uint8_t* cell =
              pixels.rgb.data() + y * console::kCellHeight * stride + x * console::kCellWidth * 3;
          const CellSymbol choice =
              ChooseCellSymbol(cell, stride, console::kCellWidth, console::kCellHeight, blankOnly_);
          std::string colours =
              "\x1B[38;2;" + Rgb(choice.foreground) + ";48;2;" + Rgb(choice.background) + "m";
          // `lastColours` starts empty for each rectangle, so its first cell always sends colours.
          if (colours != lastColours) out += colours;
          lastColours = std::move(colours);
          cp949::AppendUtf8(out, choice.symbol);
          writer.NoteWritten(1);
        }
      }
      // The leading semicolon makes the match begin at a whole parameter.
      writer.ForgetColours(
          lastColours.ends_with(std::string(";") + writer.BlackBackground() + "m"));
    }
  }

 private:
  bool blankOnly_;
};

}  // namespace

std::unique_ptr<PicturePainter> CreateSymbolPainter(const TerminalTraits& traits) {
  return std::make_unique<SymbolPainter>(traits);
}

}  // namespace terminal
