#pragma once
#include <string>
#include <string_view>
#include <vector>

// Frames cut into writes that a console keeping escape sequences as text (Wine's) shows whole.
namespace terminal {

// A console that keeps virtual-terminal sequences as text (Wine's, which passes its cells on to
// the Unix terminal around it) shows them as they were written only as long as one write fits on
// a row of its own buffer, where it starts: longer, it would break the row, putting its own cursor
// moves in the middle of ours. The frames are cut into writes of at most `maxCells` cells
// (escape sequences counted a cell a byte), each cut where no sequence or character is split, and
// every write after a cut starts by putting the cursor back where the one before left it, so the
// console's own moves between writes change nothing.
struct CursorTrack {
  int row = 0, column = 0;  // 1-based, where the next character lands; 0 while not known
};
std::vector<std::string> SplitForTextConsole(std::string_view bytes, int maxCells,
                                             CursorTrack& cursor);

}  // namespace terminal
