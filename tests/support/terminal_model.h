#pragma once
// A tiny terminal for tests: a grid of characters that follows the cursor movements, colours and
// text that the terminal presenter writes, with either width for characters of ambiguous width.
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/cell_glyph.h"

namespace testing_support {

class TerminalModel {
 public:
  TerminalModel(int columns, int rows, terminal::AmbiguousWidth ambiguous);

  // Takes bytes as the terminal would. Every byte that is neither text nor part of a sequence we
  // know (CSI, OSC, APC, DCS) is kept in `stray` for the test to look at.
  void Feed(std::string_view bytes);

  // The character whose drawing starts in column x of row y ("" inside a wide character).
  const std::string& At(int x, int y) const { return grid_[static_cast<size_t>(y) * columns_ + x]; }
  // Every character in row y that starts at column x, in order: the row as text.
  std::string Row(int y) const;
  int CursorX() const { return x_; }
  int CursorY() const { return y_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool AlternateScreen() const { return alternate_; }
  bool MouseReporting() const { return mouse_; }
  const std::string& Title() const { return title_; }
  // Foreground SGR number (30-37, 90-97, 39) in force at each cell when it was written.
  int ForegroundAt(int x, int y) const { return fg_[static_cast<size_t>(y) * columns_ + x]; }

  std::string stray;        // control bytes outside known sequences, and C1 characters
  std::string unknown;      // final bytes of CSI sequences the model does not know

 private:
  void Csi(std::string_view params, char final);
  void Put(char32_t c, const std::string& utf8);

  int columns_;
  int rows_;
  terminal::AmbiguousWidth ambiguous_;
  std::vector<std::string> grid_;
  std::vector<int> fg_;
  int x_ = 0;
  int y_ = 0;
  bool pendingWrap_ = false;
  int currentFg_ = 39;
  bool cursorVisible_ = true;
  bool alternate_ = false;
  bool mouse_ = false;
  std::string title_;
  std::string pending_;
};

}  // namespace testing_support
