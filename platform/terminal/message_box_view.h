#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/cell_glyph.h"

// The message box as the terminal presenter draws it over the console.
namespace terminal {

// A message box with a caption, a text and one OK button, drawn over the console's area.
class MessageBoxView {
 public:
  // Lays the box out in the middle of an area of `columns` x `rows` cells.
  MessageBoxView(std::string_view caption, std::string_view text, int columns, int rows,
                 AmbiguousWidth ambiguous);

  std::string Draw() const;
  // Whether cell (x, y) is on the OK button.
  bool OnButton(int x, int y) const {
    return y == buttonY_ && x >= buttonX_ && x < buttonX_ + kButtonWidth;
  }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return static_cast<int>(lines_.size()) + 5; }

 private:
  static constexpr int kButtonWidth = 8;  // "[  OK  ]"
  std::u32string caption_;
  std::vector<std::u32string> lines_;
  AmbiguousWidth ambiguous_;
  int left_ = 0, top_ = 0, width_ = 0;
  int buttonX_ = 0, buttonY_ = 0;
};

}  // namespace terminal
