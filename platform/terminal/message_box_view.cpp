/*
 * Builds a captioned box with wrapped text and one button as a string of escape sequences. The
 * constructor does all the measuring and keeps the lines and positions; Draw only turns them into
 * bytes, and OnButton tests cells against the same button position. Nothing is laid out again
 * later, so a new terminal size needs a new object.
 */
#include "platform/terminal/message_box_view.h"

#include <algorithm>

namespace terminal {

namespace {

std::string Cup(int x, int y) {
  return "\x1B[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

// `text` cut to `columns` columns and padded with blanks to exactly that many.
std::string Fit(const std::u32string& text, int columns, AmbiguousWidth ambiguous) {
  std::u32string fitted;
  int used = 0;
  for (char32_t c : text) {
    const int w = ColumnsOf(c, ambiguous);
    // Three two-column characters cut to 5 columns give two of them and one blank: a character is
    // never split, and the row keeps its exact width.
    if (used + w > columns) break;
    fitted += c;
    used += w;
  }
  return ToUtf8(fitted) + std::string(static_cast<size_t>(std::max(columns - used, 0)), ' ');
}

}  // namespace

MessageBoxView::MessageBoxView(std::string_view caption, std::string_view text, int columns,
                               int rows, AmbiguousWidth ambiguous)
    : caption_(SafeText(caption)), ambiguous_(ambiguous) {
  const int widest = std::max(12, std::min(columns - 2, 64));
  const int inner = widest - 4;
  lines_ = WrapText(SafeText(text, true), inner, ambiguous);
  int longest = Columns(caption_, ambiguous) + 2;
  for (const auto& line : lines_) longest = std::max(longest, Columns(line, ambiguous));
  width_ = std::clamp(longest + 4, 20, widest);
  if (static_cast<int>(lines_.size()) > rows - 5)
    lines_.resize(static_cast<size_t>(std::max(rows - 5, 1)));
  left_ = std::max(0, (columns - width_) / 2);
  top_ = std::max(0, (rows - std::min(Height(), rows)) / 2);
  // In 80 columns a box 34 wide starts at column 23 and its button at 23 + 26 / 2 = 36.
  buttonX_ = left_ + (width_ - kButtonWidth) / 2;
  // The second row from the bottom; this must agree with the rows Draw counts out.
  buttonY_ = top_ + Height() - 2;
}

std::string MessageBoxView::Draw() const {
  // Caption bar white on blue, body black on grey, the button white on blue.
  std::string out = Cup(left_, top_) + "\x1B[0;97;44m" + Fit(U" " + caption_, width_, ambiguous_);
  const std::string body = "\x1B[0;30;47m";
  int y = top_ + 1;
  out += Cup(left_, y++) + body + std::string(static_cast<size_t>(width_), ' ');
  for (const auto& line : lines_)
    out += Cup(left_, y++) + body + "  " + Fit(line, width_ - 4, ambiguous_) + "  ";
  out += Cup(left_, y++) + body + std::string(static_cast<size_t>(width_), ' ');
  // At width 34 this is 13 blanks, 8 columns of button and 13 blanks; an odd width puts the extra
  // blank on the right.
  out += Cup(left_, y) + body + std::string(static_cast<size_t>(buttonX_ - left_), ' ') +
         "\x1B[97;44m[  OK  ]" + body +
         std::string(static_cast<size_t>(left_ + width_ - buttonX_ - kButtonWidth), ' ');
  ++y;
  out += Cup(left_, y) + body + std::string(static_cast<size_t>(width_), ' ');
  return out;
}

}  // namespace terminal
