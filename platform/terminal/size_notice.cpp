/*
 * Builds the notice as one string: clear the screen, then place each line with its own cursor
 * move, centred by the columns it takes up rather than by its character count.
 */
#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <vector>

namespace terminal {

namespace {

// Takes positions from zero, while the terminal counts from one and wants the row first.
std::string Cup(int x, int y) {
  return "\x1B[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

std::u32string U32(std::string_view utf8) { return SafeText(utf8); }

}  // namespace

std::string SizeNotice(int columns, int rows, int neededColumns, int neededRows, bool wayBack,
                       AmbiguousWidth ambiguous) {
  const std::string need = std::to_string(neededColumns) + " x " + std::to_string(neededRows);
  const std::string now = std::to_string(columns) + " x " + std::to_string(rows);
  std::vector<std::u32string> lines = {U32("터미널 창을 " + need + " 이상으로 키워 주세요."),
                                       U32("(지금 " + now + ")")};
  if (wayBack) lines.push_back(U32("Esc 키를 누르거나 클릭하면 돌아갑니다."));
  lines.push_back(U"");
  lines.push_back(U32("Please make this terminal at least " + need + "."));
  lines.push_back(U32("(now " + now + ")"));
  if (wayBack) lines.push_back(U32("Press Escape or click to go back."));
  // Colours are set before the erase, since many terminals clear with the current background.
  std::string out = "\x1B[0;97;40m\x1B[H\x1B[2J";
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    // Two columns is the least that holds a wide Korean character. Only the first wrapped part is
    // shown, so a long line is cut instead of pushing later ones down.
    std::vector<std::u32string> parts = WrapText(lines[i], std::max(columns, 2), ambiguous);
    const int width = Columns(parts.front(), ambiguous);
    out += Cup(std::max(0, (columns - width) / 2), top + static_cast<int>(i));
    out += ToUtf8(parts.front());
  }
  return out;
}

}  // namespace terminal
