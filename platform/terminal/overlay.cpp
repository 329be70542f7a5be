/*
 * Produces the full-screen notice about a too small terminal and the bytes of a message box, both
 * laid over whatever the terminal showed. Both rest on the same measuring and wrapping, which
 * count terminal columns rather than characters, since one character may take two. The results are
 * plain strings that place the cursor and set colours themselves, so they do not depend on the
 * state the terminal was left in.
 */
#include "platform/terminal/overlay.h"

#include <algorithm>

namespace terminal {

namespace {

std::string Cup(int x, int y) { return "\x1B[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H"; }

// `text` cut to `columns` columns and padded with blanks to exactly that many.
std::string Fit(const std::u32string& text, int columns, AmbiguousWidth ambiguous) {
  std::u32string fitted;
  int used = 0;
  for (char32_t c : text) {
    const int w = ColumnsOf(c, ambiguous);
    if (used + w > columns) break;
    fitted += c;
    used += w;
  }
  return ToUtf8(fitted) + std::string(static_cast<size_t>(std::max(columns - used, 0)), ' ');
}

std::u32string U32(std::string_view utf8) { return SafeText(utf8); }

}  // namespace

int Columns(std::u32string_view text, AmbiguousWidth ambiguous) {
  int n = 0;
  for (char32_t c : text) n += ColumnsOf(c, ambiguous);
  return n;
}

// Each newline starts a new paragraph, and each paragraph gives at least one line. Empty text
// therefore gives one empty line, and "a\n" gives "a" and an empty line.
std::vector<std::u32string> WrapText(const std::u32string& text, int columns, AmbiguousWidth ambiguous) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string paragraph = text.substr(start, end - start);
    do {
      int used = 0;
      size_t cut = 0, lastBlank = std::u32string::npos;
      // Takes characters while they fit, remembering the last blank passed as a place to break.
      while (cut < paragraph.size() && used + ColumnsOf(paragraph[cut], ambiguous) <= columns) {
        if (paragraph[cut] == U' ') lastBlank = cut;
        used += ColumnsOf(paragraph[cut], ambiguous);
        ++cut;
      }
      // Text remains, so the line goes back to that blank: "ab cde" in 5 columns first takes "ab
      // cd", then is cut to "ab", leaving "cde". A blank at index 0 does not count, since cutting
      // there would give an empty line.
      if (cut < paragraph.size() && lastBlank != std::u32string::npos && lastBlank > 0) cut = lastBlank;
      // A character wider than the whole line is taken anyway; with nothing removed the loop would
      // never end.
      if (cut == 0 && !paragraph.empty()) cut = 1;
      lines.push_back(paragraph.substr(0, cut));
      paragraph.erase(0, cut);
      while (!paragraph.empty() && paragraph[0] == U' ') paragraph.erase(0, 1);
    } while (!paragraph.empty());
    // Steps past the newline. After the last paragraph this is size + 1, which ends the loop.
    start = end + 1;
  }
  return lines;
}

std::string SizeNotice(int columns, int rows, int neededColumns, int neededRows, bool wayBack, AmbiguousWidth ambiguous) {
  const std::string need = std::to_string(neededColumns) + " x " + std::to_string(neededRows);
  const std::string now = std::to_string(columns) + " x " + std::to_string(rows);
  std::vector<std::u32string> lines = {U32("터미널 창을 " + need + " 이상으로 키워 주세요."), U32("(지금 " + now + ")")};
  if (wayBack) lines.push_back(U32("Esc 키를 누르거나 클릭하면 돌아갑니다."));
  lines.push_back(U"");
  lines.push_back(U32("Please make this terminal at least " + need + "."));
  lines.push_back(U32("(now " + now + ")"));
  if (wayBack) lines.push_back(U32("Press Escape or click to go back."));
  // The colours come before the erase because many terminals clear to the current background.
  std::string out = "\x1B[0;97;40m\x1B[H\x1B[2J";
  // Seven lines in 24 rows start at row 8. With fewer rows than lines the notice starts at row 0
  // and its last lines are left out.
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    // Only the first wrapped part is shown, so each line keeps to one row. WrapText returns at
    // least one part even for the empty separator line, which front() relies on.
    std::vector<std::u32string> parts = WrapText(lines[i], std::max(columns, 2), ambiguous);
    const int width = Columns(parts.front(), ambiguous);
    out += Cup(std::max(0, (columns - width) / 2), top + static_cast<int>(i));
    out += ToUtf8(parts.front());
  }
  return out;
}

MessageBoxView::MessageBoxView(std::string_view caption, std::string_view text, int columns, int rows,
                               AmbiguousWidth ambiguous)
    : caption_(SafeText(caption)), ambiguous_(ambiguous) {
  const int widest = std::max(12, std::min(columns - 2, 64));
  const int inner = widest - 4;
  lines_ = WrapText(SafeText(text, true), inner, ambiguous);
  int longest = Columns(caption_, ambiguous) + 2;
  for (const auto& line : lines_) longest = std::max(longest, Columns(line, ambiguous));
  width_ = std::clamp(longest + 4, 20, widest);
  // The box has 5 rows besides the text, so long text loses its last lines; one line stays even
  // when there is no room for it.
  if (static_cast<int>(lines_.size()) > rows - 5) lines_.resize(static_cast<size_t>(std::max(rows - 5, 1)));
  left_ = std::max(0, (columns - width_) / 2);
  top_ = std::max(0, (rows - std::min(Height(), rows)) / 2);
  buttonX_ = left_ + (width_ - kButtonWidth) / 2;
  buttonY_ = top_ + Height() - 2;
}

std::string MessageBoxView::Draw() const {
  // Caption bar white on blue, body black on grey, the button white on blue.
  std::string out = Cup(left_, top_) + "\x1B[0;97;44m" + Fit(U" " + caption_, width_, ambiguous_);
  const std::string body = "\x1B[0;30;47m";
  // The rows counted from here must add up to Height(), with the button on buttonY_.
  int y = top_ + 1;
  out += Cup(left_, y++) + body + std::string(static_cast<size_t>(width_), ' ');
  for (const auto& line : lines_) out += Cup(left_, y++) + body + "  " + Fit(line, width_ - 4, ambiguous_) + "  ";
  out += Cup(left_, y++) + body + std::string(static_cast<size_t>(width_), ' ');
  out += Cup(left_, y) + body + std::string(static_cast<size_t>(buttonX_ - left_), ' ') + "\x1B[97;44m[  OK  ]" + body +
         std::string(static_cast<size_t>(left_ + width_ - buttonX_ - kButtonWidth), ' ');
  ++y;
  out += Cup(left_, y) + body + std::string(static_cast<size_t>(width_), ' ');
  return out;
}

}  // namespace terminal
