#pragma once
// A tiny terminal for tests: a grid of characters that follows the cursor movements, colours and
// text that the terminal presenter writes, with either width for characters of ambiguous width.
// It also keeps where sixel images and kitty placements show, as a terminal with cells of a given
// pixel size would, and the queries it was asked.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/cell_glyph.h"

namespace testing_support {

// A colour as SGR set it: the terminal's default, one of the 256 palette entries, or 24-bit.
struct TermColour {
  enum class Kind : uint8_t { Default, Indexed, Rgb };
  Kind kind = Kind::Default;
  int index = 0;  // Indexed: 0-255
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TermColour&) const = default;
};

class TerminalModel {
 public:
  TerminalModel(int columns, int rows, terminal::AmbiguousWidth ambiguous, int cellWidth = 8,
                int cellHeight = 16);

  // The window resized (or its font changed): the grid is blank again at the new size, as the
  // program redraws everything after a resize anyway.
  void Resize(int columns, int rows, int cellWidth, int cellHeight);

  // Takes bytes as the terminal would. Every byte that is neither text nor part of a sequence we
  // know (CSI, OSC, APC, DCS) is kept in `stray` for the test to look at.
  void Feed(std::string_view bytes);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // The character whose drawing starts in column x of row y ("" inside a wide character).
  const std::string& At(int x, int y) const { return grid_[Index(x, y)]; }
  // Every character in row y that starts at column x, in order: the row as text.
  std::string Row(int y) const;
  int CursorX() const { return x_; }
  int CursorY() const { return y_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool AlternateScreen() const { return alternate_; }
  bool MouseReporting() const { return mouse_; }
  const std::string& Title() const { return title_; }
  // Foreground SGR number (30-37, 90-97, 39) in force at each cell when it was written.
  int ForegroundAt(int x, int y) const { return fg_[Index(x, y)]; }
  // Both colours in force at each cell when it was written or erased.
  TermColour ForegroundColourAt(int x, int y) const { return colours_[Index(x, y)].first; }
  TermColour BackgroundColourAt(int x, int y) const { return colours_[Index(x, y)].second; }
  // The colours the next character written takes.
  TermColour ForegroundInForce() const { return foreground_; }
  TermColour BackgroundInForce() const { return background_; }

  // Whether sixel pixels or a kitty placement show over the cell.
  bool PictureAt(int x, int y) const;

  // A sixel image as it arrived: the cell of its top-left corner and its size in pixels.
  struct Sixel {
    int x = 0, y = 0;
    int width = 0, height = 0;
  };
  const std::vector<Sixel>& Sixels() const { return sixels_; }
  // As xterm does, a sixel image larger than this is not shown at all (0: no limit).
  void SetSixelLimit(int width, int height) {
    sixelMaxWidth_ = width;
    sixelMaxHeight_ = height;
  }
  int KittyPlacements() const { return static_cast<int>(placements_.size()); }

  // What the pictures put on the screen, pixel by pixel (columns x cell width by rows x cell
  // height, 3 bytes a pixel, black where none came): sixel images and kitty placements decoded,
  // each drawn over what was there. Whole-screen erasing makes it black again.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  int PixelWidth() const { return columns_ * cellWidth_; }
  int PixelHeight() const { return rows_ * cellHeight_; }

  // Every query the terminal was asked, in order, as sent (ESC included).
  const std::vector<std::string>& Queries() const { return queries_; }

  std::string stray;              // control bytes outside known sequences, and C1 characters
  std::string unknown;            // final bytes of CSI sequences the model does not know
  int sixelsReachingLastRow = 0;  // each would have scrolled the screen

 private:
  struct CellRange {
    int x = 0, y = 0, w = 0, h = 0;
  };
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * columns_ + x; }
  void Csi(std::string_view params, char final, std::string_view whole);
  void Sgr(const std::vector<int>& p);
  void Put(char32_t c, const std::string& utf8);
  void Erase(int fromX, int fromY, int toX,
             int toY);  // cells from (fromX, fromY) to (toX, toY), inclusive, in reading order
  void SixelImage(std::string_view body);
  void KittyCommand(std::string_view body, std::string_view whole);

  int columns_;
  int rows_;
  terminal::AmbiguousWidth ambiguous_;
  int cellWidth_;
  int cellHeight_;
  int sixelMaxWidth_ = 0, sixelMaxHeight_ = 0;
  std::vector<std::string> grid_;
  std::vector<int> fg_;
  std::vector<std::pair<TermColour, TermColour>> colours_;
  std::vector<uint8_t> sixelShown_;
  std::map<std::pair<int, int>, CellRange> placements_;  // (image, placement) -> cells
  std::vector<Sixel> sixels_;
  std::vector<std::string> queries_;
  void DrawSixel(std::string_view data, int originX, int originY);
  void PlaceKitty(int image, std::string_view keys);
  struct KittyImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
  };
  std::map<int, KittyImage> kittyImages_;
  std::string kittyKeys_;  // the first chunk's keys of a transmission still arriving
  std::string kittyData_;
  std::vector<uint8_t> pixels_;
  int x_ = 0;
  int y_ = 0;
  bool pendingWrap_ = false;
  int currentFg_ = 39;
  TermColour foreground_, background_;
  bool cursorVisible_ = true;
  bool alternate_ = false;
  bool mouse_ = false;
  std::string title_;
  std::string pending_;
};

}  // namespace testing_support
