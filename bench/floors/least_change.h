#pragma once
// The floor of a change to a terminal's text: the fewest bytes that turn what one terminal shows
// into what another shows, starting from the first's cursor and colours, as the least writer
// would send them. For each run of changed cells: the shortest way onto its first cell among the
// moves every terminal takes alike (the absolute address, up and down, along the row by steps,
// by columns or from the line's start, or writing again the unchanged cells between in the
// colours in force), the colours where they differ from those in force, then its characters.
// Cells count as changed where their character or either colour differs.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "tests/support/terminal_model.h"

namespace floor_program {

namespace least_change {

using testing_support::TermColour;
using testing_support::TerminalModel;

inline size_t Digits(int n) { return std::to_string(n).size(); }

// A control sequence with one count, left out where it is 1.
inline size_t CsiBytes(int count) { return 3 + (count == 1 ? 0 : Digits(count)); }

// The parameter of SGR that sets `colour` as foreground (30) or background (40).
inline size_t ColourParameterBytes(const TermColour& colour, int base) {
  switch (colour.kind) {
    case TermColour::Kind::Default: return 2;
    case TermColour::Kind::Indexed:
      if (colour.index < 8) return 2;
      if (colour.index < 16) return base == 30 ? 2 : 3;  // 90-97, 100-107
      return 5 + Digits(colour.index);                   // 38;5;N
    case TermColour::Kind::Rgb:
      return 5 + Digits(colour.r) + 1 + Digits(colour.g) + 1 + Digits(colour.b);
  }
  return 0;
}

inline bool Changed(const TerminalModel& before, const TerminalModel& after, int x, int y) {
  return before.At(x, y) != after.At(x, y) ||
         before.ForegroundColourAt(x, y) != after.ForegroundColourAt(x, y) ||
         before.BackgroundColourAt(x, y) != after.BackgroundColourAt(x, y);
}

}  // namespace least_change

inline size_t LeastChangeBytes(const testing_support::TerminalModel& before,
                               const testing_support::TerminalModel& after) {
  using namespace least_change;
  int cursorX = before.CursorX(), cursorY = before.CursorY();
  TermColour foreground = before.ForegroundInForce(), background = before.BackgroundInForce();
  size_t bytes = 0;
  for (int y = 0; y < after.Rows(); ++y) {
    for (int x = 0; x < after.Columns();) {
      if (!Changed(before, after, x, y)) {
        ++x;
        continue;
      }
      if (after.At(x, y).empty() && x > 0) --x;  // inside a wide character: from its start
      // The way onto (x, y).
      size_t move = 0;
      if (x != cursorX || y != cursorY) {
        move = x == 0 && y == 0 ? 3 : 4 + Digits(y + 1) + Digits(x + 1);
        const size_t vertical = y == cursorY ? 0 : CsiBytes(std::abs(y - cursorY));
        size_t along = x == cursorX ? 0 : CsiBytes(x + 1);  // to the column
        if (x > cursorX) along = std::min(along, CsiBytes(x - cursorX));
        if (x < cursorX)
          along =
              std::min(along, std::min(static_cast<size_t>(cursorX - x), CsiBytes(cursorX - x)));
        along = std::min(along, x == 0 ? 1 : 1 + CsiBytes(x));  // from the line's start
        move = std::min(move, vertical + along);
        if (y == cursorY && x > cursorX) {
          size_t again = 0;
          bool same = !after.At(cursorX, y).empty();  // never from inside a character
          for (int k = cursorX; k < x && same; ++k) {
            same = after.ForegroundColourAt(k, y) == foreground &&
                   after.BackgroundColourAt(k, y) == background;
            again += after.At(k, y).size();
          }
          if (same) move = std::min(move, again);
        }
      }
      bytes += move;
      // The run: changed cells of the same colours from here.
      const TermColour runForeground = after.ForegroundColourAt(x, y);
      const TermColour runBackground = after.BackgroundColourAt(x, y);
      size_t sgr = 0;
      if (runForeground != foreground) sgr += ColourParameterBytes(runForeground, 30) + 1;
      if (runBackground != background) sgr += ColourParameterBytes(runBackground, 40) + 1;
      if (sgr) bytes += 2 + sgr;  // ESC [ ... m, the parameters joined by ';'
      foreground = runForeground;
      background = runBackground;
      int end = x;
      while (end < after.Columns() &&
             (Changed(before, after, end, y) || after.At(end, y).empty()) &&
             after.ForegroundColourAt(end, y) == runForeground &&
             after.BackgroundColourAt(end, y) == runBackground) {
        bytes += after.At(end, y).size();
        ++end;
      }
      cursorX = end;
      cursorY = y;
      x = end;
    }
  }
  return bytes;
}

}  // namespace floor_program
