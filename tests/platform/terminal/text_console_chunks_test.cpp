// Frames cut for a console that keeps the sequences as text (Wine's): no write longer than a row,
// no sequence or character cut, and each write after a cut puts the cursor back where the frame
// had it, so that the console's own moves between writes change nothing.
#include "platform/terminal/text_console_chunks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using terminal::CursorTrack;
using terminal::SplitForTextConsole;

// The cells a write takes in a console that keeps it as text: a cell a byte of a sequence, at
// most two a character.
int Cells(const std::string& write) {
  int cells = 0;
  bool inSequence = false;
  for (size_t i = 0; i < write.size(); ++i) {
    const auto c = static_cast<unsigned char>(write[i]);
    if (c == 0x1B) inSequence = true;
    if (inSequence) {
      ++cells;
      if (i > 1 && c >= 0x40 && c <= 0x7E && write[i - 1] != '\x1B') inSequence = false;
    } else if ((c & 0xC0) != 0x80) {
      cells += 2;
    }
  }
  return cells;
}

TEST(TextConsoleChunks, LongFramesAreCutWithTheCursorPutBack) {
  const std::string frame = "\x1B[3;5H\x1B[38;2;212;175;55m" + std::string(30, 'a') +
                            "가나다\x1B[7C" + std::string(20, 'b') + "\x1B[10;1H" +
                            std::string(50, 'c');
  CursorTrack cursor;
  const auto writes = SplitForTextConsole(frame, 40, cursor);
  ASSERT_GT(writes.size(), 3u);
  std::string joined;
  for (size_t i = 0; i < writes.size(); ++i) {
    EXPECT_LE(Cells(writes[i]), 40) << i;
    std::string body = writes[i];
    if (i > 0) {
      ASSERT_EQ(body.rfind("\x1B[", 0), 0u) << "write " << i << " starts without a move";
      body.erase(0, body.find('H') + 1);
    }
    joined += body;
  }
  EXPECT_EQ(joined, frame) << "the writes hold the frame, in order, whole";
  // Each move names the place the frame's cursor had there: the second write goes on after the
  // 8 'a's the first one held (the move takes 6 cells, the colour 18, each 'a' at most 2).
  EXPECT_EQ(writes[1].substr(0, writes[1].find('H') + 1), "\x1B[3;13H");
  // At the end: row 10, after the 50 'c's.
  EXPECT_EQ(cursor.row, 10);
  EXPECT_EQ(cursor.column, 51);
}

TEST(TextConsoleChunks, CursorFollowsWideCharactersAndForwardMoves) {
  CursorTrack cursor;
  SplitForTextConsole("\x1B[2;3H가a\x1B[4C\x1B[?25l\x1B]2;title\x1B\\", 200, cursor);
  EXPECT_EQ(cursor.row, 2);
  EXPECT_EQ(cursor.column, 3 + 2 + 1 + 4);
  SplitForTextConsole("\x1B[H", 200, cursor);
  EXPECT_EQ(cursor.column, 1);
  EXPECT_EQ(cursor.row, 1);
}

TEST(TextConsoleChunks, SequencesLongerThanARowStayWhole) {
  const std::string title = "\x1B]2;" + std::string(100, 't') + "\x1B\\";
  CursorTrack cursor;
  const auto writes = SplitForTextConsole("ab" + title + "cd", 20, cursor);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0], "ab");
  EXPECT_EQ(writes[1], title);
  EXPECT_EQ(writes[2], "cd") << "no move while the cursor is not known";
}

}  // namespace
