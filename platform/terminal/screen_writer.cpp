#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console/cp949.h"

namespace terminal {

using console::Cell;
using console::ConsoleHost;
using console::Damage;

namespace {

constexpr uint8_t kIdeographicSpaceLead = 0xA1;  // U+3000 in code page 949: A1 A1
constexpr uint8_t kIdeographicSpaceTrail = 0xA1;

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// A control sequence with one count, the count left out where it is 1 (its default).
std::string Csi(int count, char final) {
  return "\x1B[" + (count == 1 ? std::string() : std::to_string(count)) + final;
}

// The writer draws the console at the terminal's top-left and remembers only this much of the
// terminal: no console is larger, and a terminal that reports an absurd size (65535 x 65535,
// some 100 GB of cells) costs no more than this.
constexpr int kMaxRemembered = 512;

}  // namespace

// Red and blue swap places and green keeps its bit: 12 (bright red) gives 90 + 1 = 91, and 3 (blue
// and green) gives 30 + 6 = 36.
int AnsiForeground(uint8_t attr) {
  // Console colour bits: 1 blue, 2 green, 4 red, 8 bright. ANSI: 1 red, 2 green, 4 blue.
  const int index = ((attr & 4) ? 1 : 0) | (attr & 2) | ((attr & 1) ? 4 : 0);
  return ((attr & 8) ? 90 : 30) + index;
}

ScreenWriter::ScreenWriter(AmbiguousWidth ambiguous, PictureMode pictures)
    : ambiguous_(ambiguous), pictures_(pictures) {}

// The real size is kept for cursor and edge tests, the capped one for the record. A changed size
// makes every remembered cell Unknown, while the known colours stay valid.
void ScreenWriter::SetTerminalSize(int columns, int rows) {
  if (columns == termColumns_ && rows == termRows_) return;
  termColumns_ = std::max(columns, 1);
  termRows_ = std::max(rows, 1);
  shownColumns_ = std::min(termColumns_, kMaxRemembered);
  shownRows_ = std::min(termRows_, kMaxRemembered);
  shown_.assign(static_cast<size_t>(shownColumns_) * shownRows_, Shown{});
  ForgetCursorPosition();
}

// Unknown equals no wanted content, so the cell is written the next time Draw looks at it. Draw
// looks only at damaged cells, so forgetting alone does not redraw.
void ScreenWriter::ForgetCell(int x, int y) {
  if (x >= 0 && y >= 0 && x < shownColumns_ && y < shownRows_) ShownAt(x, y) = Shown{};
}

void ScreenWriter::NoteWritten(int columns) {
  if (cursorX_ < 0) return;
  cursorX_ += columns;
  if (cursorX_ >= termColumns_) ForgetCursorPosition();
}

void ScreenWriter::ForgetAll() {
  std::fill(shown_.begin(), shown_.end(), Shown{});
  ForgetCursorPosition();
  // -2 rather than -1, because -1 stands for the terminal's default colour.
  attr_ = -2;
  background_ = -1;
  cursorVisible_ = -1;
}

void ScreenWriter::ClearScreen(std::string& out) {
  // Erasing takes the current background (xterm's "bce"), so the cleared terminal is black.
  SetColours(attr_ >= 0 ? attr_ : 7, true, out);
  out += "\x1B[H\x1B[2J";
  // The sequence above homes the cursor before erasing, and every cell is then recorded as blank,
  // so a following Draw skips blank cells.
  cursorX_ = cursorY_ = 0;
  Shown blank;
  blank.kind = Shown::Kind::Blank;
  std::fill(shown_.begin(), shown_.end(), blank);
}

std::string ScreenWriter::CursorMove(int x, int y) const {
  if (x == cursorX_ && y == cursorY_) return {};
  std::string best = "\x1B[";
  if (x != 0 || y != 0) {
    AppendNumber(best, y + 1);
    best += ';';
    AppendNumber(best, x + 1);
  }
  best += 'H';
  if (cursorX_ < 0 || cursorY_ < 0) return best;
  // From where the cursor is: up or down (never scrolling), then along the row.
  const std::string vertical =
      y == cursorY_ ? std::string() : Csi(std::abs(y - cursorY_), y < cursorY_ ? 'A' : 'B');
  auto consider = [&](const std::string& along) {
    if (vertical.size() + along.size() < best.size()) best = vertical + along;
  };
  if (x == cursorX_) consider("");
  if (x > cursorX_) consider(Csi(x - cursorX_, 'C'));
  if (x < cursorX_ && cursorX_ - x <= 4)
    consider(std::string(static_cast<size_t>(cursorX_ - x), '\b'));
  if (x < cursorX_) consider(Csi(cursorX_ - x, 'D'));
  consider(Csi(x + 1, 'G'));
  std::string fromLineStart = "\r";
  if (x > 0) fromLineStart += Csi(x, 'C');
  consider(fromLineStart);
  return best;
}

void ScreenWriter::MoveTo(int x, int y, std::string& out) {
  out += CursorMove(x, y);
  cursorX_ = x;
  cursorY_ = y;
}

// Text the cells from the cursor up to column `x` of its row show, as the writer wrote it, when
// they show nothing but text and blanks in the colours in force: writing them again moves the
// cursor over them and leaves them as they are. Empty when they do not, or when that text would
// take `limit` bytes or more.
std::string ScreenWriter::TextUpTo(int x, int y, size_t limit) const {
  if (y != cursorY_ || cursorX_ < 0 || x <= cursorX_ || background_ != 1) return {};
  std::string text;
  for (int i = cursorX_; i < x;) {
    if (text.size() >= limit) return {};
    const Shown& shown = ShownAt(i, y);
    if (shown.kind == Shown::Kind::Blank) {
      text += ' ';
      ++i;
    } else if (shown.kind != Shown::Kind::Text || shown.half != 0 || shown.attr != attr_) {
      return {};
    } else if (shown.trail == 0) {
      text += SingleGlyph(shown.lead).utf8;
      ++i;
    } else {
      const Glyph glyph = DoubleGlyph(shown.lead, shown.trail, ambiguous_);
      if (i + glyph.columns > x) return {};
      text += glyph.utf8;
      i += glyph.columns;
    }
  }
  return text.size() < limit ? text : std::string();
}

// The cursor to (x, y) for a write of the console's: over the cells between where that is the
// shorter way, else by the shortest move.
void ScreenWriter::MoveOver(int x, int y, std::string& out) {
  const std::string move = CursorMove(x, y);
  const std::string again = TextUpTo(x, y, move.size());
  out += again.empty() ? move : again;
  cursorX_ = x;
  cursorY_ = y;
}

void ScreenWriter::SetColours(int attr, bool blackBackground, std::string& out) {
  const int background = blackBackground ? 1 : 0;
  if (attr == attr_ && background == background_) return;
  std::string sgr = "\x1B[";
  bool first = true;
  auto add = [&](int n) {
    if (!first) sgr += ';';
    AppendNumber(sgr, n);
    first = false;
  };
  if (attr != attr_) add(attr < 0 ? 39 : AnsiForeground(static_cast<uint8_t>(attr)));
  if (background != background_) {
    if (!first) sgr += ';';
    sgr += blackBackground ? BlackBackground() : "49";
    first = false;
  }
  sgr += 'm';
  out += sgr;
  attr_ = attr;
  background_ = background;
}

void ScreenWriter::HideCursor(std::string& out) {
  if (cursorVisible_ != 0) out += "\x1B[?25l";
  cursorVisible_ = 0;
}

void ScreenWriter::ShowCursor(const ConsoleHost& host, std::string& out) {
  if (!host.CursorVisible() || host.CursorX() >= termColumns_ || host.CursorY() >= termRows_) {
    HideCursor(out);
    return;
  }
  ShowCursorAt(host.CursorX(), host.CursorY(), out);
}

void ScreenWriter::ShowCursorAt(int x, int y, std::string& out) {
  MoveTo(x, y, out);
  if (cursorVisible_ != 1) out += "\x1B[?25h";
  cursorVisible_ = 1;
}

// A single covered pixel is enough to count the whole cell as covered.
bool ScreenWriter::CellCovered(const ConsoleHost& host, int x, int y) {
  for (int py = y * console::kCellHeight; py < (y + 1) * console::kCellHeight; ++py)
    for (int px = x * console::kCellWidth; px < (x + 1) * console::kCellWidth; ++px)
      if (host.Covered(px, py)) return true;
  return false;
}

uint64_t ScreenWriter::CellPixelsHash(const ConsoleHost& host, int x, int y) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  auto mix = [&](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
  for (int py = y * console::kCellHeight; py < (y + 1) * console::kCellHeight; ++py)
    for (int px = x * console::kCellWidth; px < (x + 1) * console::kCellWidth; ++px) {
      if (!host.Covered(px, py)) {
        // One more than the largest 24-bit colour, so an uncovered pixel is told apart from every
        // colour, black included.
        mix(0x1000000);
        continue;
      }
      const uint8_t* p = host.PicturePixel(px, py);
      mix(static_cast<uint64_t>(p[0]) << 16 | static_cast<uint64_t>(p[1]) << 8 | p[2]);
    }
  return hash;
}

// What a cell whose text is a one-byte character (or a blank) should show.
ScreenWriter::Shown ScreenWriter::WantedUnder(const ConsoleHost& host, int x, int y) const {
  Shown wanted;
  if (pictures_ != PictureMode::None && CellCovered(host, x, y)) {
    if (pictures_ == PictureMode::Kitty) {
      // No hash is kept for a hole: the picture lies in its own placement, so changed pixels give
      // no reason to rewrite the cell.
      wanted.kind = Shown::Kind::Hole;
    } else {
      wanted.kind = Shown::Kind::Picture;
      wanted.pixels = CellPixelsHash(host, x, y);
    }
    return wanted;
  }
  const Cell& cell = host.CellAt(x, y);
  // Half of a two-column character cannot be drawn alone and becomes a blank.
  const uint8_t byte = cell.part == Cell::Part::Single ? cell.byte : ' ';
  if (byte == ' ') {
    // The colour is left out, since a blank shows no foreground; a change of attribute alone then
    // writes nothing.
    wanted.kind = Shown::Kind::Blank;
  } else {
    wanted.kind = Shown::Kind::Text;
    wanted.lead = byte;
    wanted.attr = cell.attr;
  }
  return wanted;
}

void ScreenWriter::WriteText(int x, int y, const std::string& utf8, int columns, uint8_t attr,
                             std::string& out) {
  MoveOver(x, y, out);
  SetColours(attr, true, out);
  out += utf8;
  cursorX_ += columns;
  // At the right edge the terminal waits to wrap: where the cursor is then is not certain.
  if (cursorX_ >= termColumns_) ForgetCursorPosition();
}

void ScreenWriter::EraseOutside(int columns, int rows, std::string& out) {
  auto blank = [&](int x, int y) { return ShownAt(x, y).kind == Shown::Kind::Blank; };
  // Unknown cells count as not blank, so they are erased too.
  auto rowBlankFrom = [&](int x0, int y) {
    for (int x = x0; x < shownColumns_; ++x)
      if (!blank(x, y)) return false;
    return true;
  };
  // Erasing takes the current background, as ClearScreen does: black.
  bool coloured = false;
  // The colour is set just before the first erase, so nothing is sent when there is nothing to
  // erase.
  auto erase = [&](int x, int y, const char* sequence) {
    if (!coloured) SetColours(attr_ >= 0 ? attr_ : 7, true, out);
    coloured = true;
    MoveTo(x, y, out);
    out += sequence;
  };
  // When 80 x 30 shrinks to 40 x 25, rows 0 to 24 are erased from column 40 one by one, and a
  // single erase from row 25 down does the rest.
  if (columns < termColumns_) {
    for (int y = 0; y < std::min(rows, shownRows_); ++y) {
      if (rowBlankFrom(columns, y)) continue;
      erase(columns, y, "\x1B[K");
      for (int x = columns; x < shownColumns_; ++x) ShownAt(x, y) = Shown{Shown::Kind::Blank};
    }
  }
  bool below = false;
  for (int y = rows; y < shownRows_ && !below; ++y) below = !rowBlankFrom(0, y);
  if (below) {
    erase(0, rows, "\x1B[J");
    for (int y = rows; y < shownRows_; ++y)
      for (int x = 0; x < shownColumns_; ++x) ShownAt(x, y) = Shown{Shown::Kind::Blank};
  }
}

// Whether the two-column character at (x, y) is written as one: not a blank (the ideographic
// space is two blanks) and no picture over either half.
bool ScreenWriter::WrittenAsPair(const ConsoleHost& host, int x, int y) const {
  const bool blank = host.CellAt(x, y).byte == kIdeographicSpaceLead &&
                     host.CellAt(x + 1, y).byte == kIdeographicSpaceTrail;
  return !blank && (pictures_ == PictureMode::None ||
                    (!CellCovered(host, x, y) && !CellCovered(host, x + 1, y)));
}

void ScreenWriter::DrawPair(const ConsoleHost& host, int x, int y, std::string& out) {
  const Cell& cell = host.CellAt(x, y);
  Shown first{Shown::Kind::Text, cell.byte, host.CellAt(x + 1, y).byte, 0, cell.attr, 0};
  Shown second = first;
  second.half = 1;
  if (ShownAt(x, y) == first && ShownAt(x + 1, y) == second) return;
  const Glyph glyph = DoubleGlyph(first.lead, first.trail, ambiguous_);
  WriteText(x, y, glyph.utf8, glyph.columns, cell.attr, out);
  ShownAt(x, y) = first;
  ShownAt(x + 1, y) = second;
}

// One column: a one-byte character, a blank, a cell under a picture, or one half of a two-column
// character that a picture partly covers (its uncovered half is blank).
void ScreenWriter::DrawColumn(const ConsoleHost& host, int x, int y, std::vector<GridPos>& toPaint,
                              std::string& out) {
  const Shown wanted = WantedUnder(host, x, y);
  if (wanted == ShownAt(x, y)) return;
  switch (wanted.kind) {
    case Shown::Kind::Picture: toPaint.push_back({x, y}); break;
    case Shown::Kind::Hole: WriteHole(x, y, out); break;
    case Shown::Kind::Blank:
      WriteText(x, y, " ", 1, static_cast<uint8_t>(attr_ >= 0 ? attr_ : 7), out);
      break;
    default: {
      const Glyph glyph = SingleGlyph(wanted.lead);
      WriteText(x, y, glyph.utf8, 1, wanted.attr, out);
      break;
    }
  }
  ShownAt(x, y) = wanted;
}

// A blank on the terminal's default background, for a kitty placement to show through.
void ScreenWriter::WriteHole(int x, int y, std::string& out) {
  MoveOver(x, y, out);
  SetColours(attr_ >= 0 ? attr_ : 7, false, out);
  out += ' ';
  ++cursorX_;
  if (cursorX_ >= termColumns_) ForgetCursorPosition();
}

std::vector<GridPos> ScreenWriter::Draw(const ConsoleHost& host, const Damage& damage,
                                        std::string& out) {
  std::vector<GridPos> toPaint;
  if (host.Width() < drawnColumns_ || host.Height() < drawnRows_)
    EraseOutside(host.Width(), host.Height(), out);
  drawnColumns_ = host.Width();
  drawnRows_ = host.Height();
  const int width = std::min(host.Width(), shownColumns_);
  const int height = std::min(host.Height(), shownRows_);
  const bool all =
      damage.full || damage.cells.size() != static_cast<size_t>(host.Width()) * host.Height();
  auto damaged = [&](int x, int y) {
    return all || damage.cells[static_cast<size_t>(y) * host.Width() + x] != 0;
  };

  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      const bool pair = host.CellAt(x, y).part == Cell::Part::Lead && x + 1 < width &&
                        host.CellAt(x + 1, y).part == Cell::Part::Trail;
      const int span = pair ? 2 : 1;
      if (damaged(x, y) || (pair && damaged(x + 1, y))) {
        if (pair && WrittenAsPair(host, x, y)) {
          DrawPair(host, x, y, out);
        } else {
          for (int i = x; i < x + span; ++i) DrawColumn(host, i, y, toPaint, out);
        }
      }
      x += span;
    }
  }
  return toPaint;
}

}  // namespace terminal
