#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "platform/terminal/screen_writer.h"
#include "tests/support/terminal_model.h"

namespace {

using console::Cell;
using console::ConsoleHost;
using terminal::AmbiguousWidth;
using terminal::PictureMode;
using terminal::ScreenWriter;
using testing_support::TerminalModel;

void Put(ConsoleHost& host, int x, int y, const char* utf8, uint8_t attr = 7) {
  host.SetAttribute(attr);
  host.SetCursorPosition(x, y);
  host.Write(cp949::FromUtf8(utf8));
}

// The main menu's frame and the spec table's grid, as the screens draw them.
void DrawFrames(ConsoleHost& host) {
  Put(host, 20, 1, "┏━━━━━━━━━━━━━━━━━━━━━━━┓");
  for (int y = 2; y <= 18; ++y)
    Put(host, 20, y, "┃　　　　　　　　　　　　　　　　　　　　　　　┃");
  Put(host, 20, 19, "┗━━━━━━━━━━━━━━━━━━━━━━━┛");
  Put(host, 29, 5, "Tarvelin v1.0", 10);
  Put(host, 42, 7, "<설명>", 15);
  Put(host, 28, 9, "각 버튼 위에 마우스를 올려 보세요", 11);
  Put(host, 5, 21, "┏━━┳━━━━━┳━━━┳━━━━┳━━━━┳━━━━┳━━━━┳━━━━━┓");
  Put(host, 5, 22, "┃번호┃　 날짜 　┃ 생년 ┃　성별　┃　학력　┃　토익　┃　텝스　┃ 토플-iBT ┃");
  Put(host, 5, 23, "┣━━╋━━━━━╋━━━╋━━━━╋━━━━╋━━━━╋━━━━╋━━━━━┫");
  Put(host, 13, 24, "2024-05-01   1990     male       4        900       500        110", 11);
  Put(host, 5, 24, "┃  1");
  for (int x : {11, 23, 31, 41, 51, 61, 71, 83}) Put(host, x, 24, "┃");
  Put(host, 5, 25, "┗━━┻━━━━━┻━━━┻━━━━┻━━━━┻━━━━┻━━━━┻━━━━━┛");
}

std::string Utf8Of(const ConsoleHost& host, int x, int y) {
  const Cell& cell = host.CellAt(x, y);
  std::string s;
  if (cell.part == Cell::Part::Single)
    s += static_cast<char>(cell.byte);
  else
    cp949::AppendUtf8(s, cp949::ToUnicode(cell.byte, host.CellAt(x + 1, y).byte));
  return s;
}

// Every console character starts in the terminal in the console's own column, whatever width the
// terminal gives box drawing; drawn narrow, its second column continues the line.
TEST(ScreenWriterTest, EveryCharacterKeepsItsColumnInNarrowAndWideTerminals) {
  for (AmbiguousWidth width : {AmbiguousWidth::Narrow, AmbiguousWidth::Wide}) {
    SCOPED_TRACE(width == AmbiguousWidth::Narrow ? "narrow" : "wide");
    ConsoleHost host(90, 30);
    DrawFrames(host);
    ScreenWriter writer(width, PictureMode::None);
    writer.SetTerminalSize(100, 32);
    std::string out;
    writer.ClearScreen(out);
    writer.Draw(host, host.TakeDamage(), out);
    TerminalModel term(100, 32, width);
    term.Feed(out);
    EXPECT_EQ(term.stray, "");

    int bars = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 90; ++x) {
        const Cell& cell = host.CellAt(x, y);
        if (cell.part == Cell::Part::Trail || cell.byte == ' ') continue;
        const std::string expected = Utf8Of(host, x, y);
        if (expected == "　") continue;  // the full-width blank is written as two blanks
        ASSERT_EQ(term.At(x, y), expected) << "column " << x << " row " << y;
        if (expected == "┃") ++bars;
        if (cell.part == Cell::Part::Lead && width == AmbiguousWidth::Narrow &&
            expected.size() == 3 &&
            (expected == "┃" || expected == "━" || expected == "┏" || expected == "┓")) {
          const std::string fill = expected == "┃" || expected == "┓" ? " " : "━";
          EXPECT_EQ(term.At(x + 1, y), fill) << "column " << x + 1 << " row " << y;
        }
      }
    }
    EXPECT_EQ(bars, 17 * 2 + 9 + 9);
    if (width == AmbiguousWidth::Narrow) {
      EXPECT_EQ(term.Row(1).substr(0, 20 + 6 * 3), std::string(20, ' ') + "┏━━━━━");
    }
    EXPECT_EQ(term.ForegroundAt(29, 5), 92);
    EXPECT_EQ(term.ForegroundAt(42, 7), 97);
    EXPECT_EQ(term.ForegroundAt(28, 9), 96);
    EXPECT_EQ(term.ForegroundAt(13, 24), 96);
    EXPECT_EQ(term.ForegroundAt(20, 1), 37);
  }
}

// A terminal that reports an absurd size gets the same frame as one of ordinary size: the writer
// remembers only the corner the console takes.
TEST(ScreenWriterTest, AnAbsurdTerminalSizeCostsNoMoreThanAnOrdinaryOne) {
  ConsoleHost host(130, 50);
  DrawFrames(host);
  host.TakeDamage();
  auto frame = [&](int columns, int rows) {
    ScreenWriter writer(AmbiguousWidth::Narrow, PictureMode::None);
    writer.SetTerminalSize(columns, rows);
    std::string out;
    writer.ClearScreen(out);
    writer.Draw(host, console::Damage{true, {}}, out);
    writer.ShowCursor(host, out);
    writer.ForgetCell(65534, 65534);
    return out;
  };
  EXPECT_EQ(frame(65535, 65535), frame(200, 60));
}

TEST(ScreenWriterTest, OnlyWhatChangedIsWritten) {
  ConsoleHost host(90, 30);
  DrawFrames(host);
  ScreenWriter writer(AmbiguousWidth::Narrow, PictureMode::None);
  writer.SetTerminalSize(90, 30);
  TerminalModel term(90, 30, AmbiguousWidth::Narrow);
  std::string out;
  writer.ClearScreen(out);
  writer.Draw(host, host.TakeDamage(), out);
  term.Feed(out);

  // The same text again damages nothing and writes nothing.
  DrawFrames(host);
  out.clear();
  writer.Draw(host, host.TakeDamage(), out);
  EXPECT_EQ(out, "");

  // A clock ticking: each second one character, reached from where the last write ended.
  for (const char* clock : {"2024년 5월 3일 14시 22분 7초", "2024년 5월 3일 14시 22분 8초"}) {
    Put(host, 30, 3, clock, 15);
    out.clear();
    writer.Draw(host, host.TakeDamage(), out);
    term.Feed(out);
  }
  Put(host, 30, 3, "2024년 5월 3일 14시 22분 9초", 15);
  out.clear();
  writer.Draw(host, host.TakeDamage(), out);
  EXPECT_EQ(out, "\b9");
  term.Feed(out);
  EXPECT_EQ(term.At(55, 3), "9");
  EXPECT_EQ(term.At(56, 3), "초");

  // Full damage (a scrolled buffer) rewrites only the cells that really differ.
  host.SetCursorPosition(0, 29);
  host.Write("\n");
  out.clear();
  writer.Draw(host, host.TakeDamage(), out);
  term.Feed(out);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 90; ++x) {
      const Cell& cell = host.CellAt(x, y);
      if (cell.part == Cell::Part::Trail || cell.byte == ' ' || Utf8Of(host, x, y) == "　")
        continue;
      ASSERT_EQ(term.At(x, y), Utf8Of(host, x, y)) << x << "," << y;
    }
}

TEST(ScreenWriterTest, ControlBytesNeverReachTheTerminal) {
  ConsoleHost host(90, 30);
  std::string hostile;
  for (int b = 1; b < 0x100; ++b) hostile += static_cast<char>(b);
  hostile +=
      "\x1B]2;owned\x07\x1B[2J\x9B"
      "31m\xC2\x9B";
  host.Write(hostile);
  ScreenWriter writer(AmbiguousWidth::Narrow, PictureMode::None);
  writer.SetTerminalSize(90, 30);
  std::string out;
  writer.ClearScreen(out);
  writer.Draw(host, host.TakeDamage(), out);
  TerminalModel term(90, 30, AmbiguousWidth::Narrow);
  term.Feed(out);
  EXPECT_EQ(term.stray, "");
  EXPECT_EQ(term.unknown, "");
  EXPECT_EQ(term.Title(), "");
}

TEST(ScreenWriterTest, CursorFollowsTheHostWhenVisible) {
  ConsoleHost host(90, 30);
  ScreenWriter writer(AmbiguousWidth::Narrow, PictureMode::None);
  writer.SetTerminalSize(90, 30);
  TerminalModel term(90, 30, AmbiguousWidth::Narrow);
  std::string out;
  writer.ClearScreen(out);
  Put(host, 10, 25, "번호 입력: ");
  host.SetCursorVisible(true);
  writer.Draw(host, host.TakeDamage(), out);
  writer.ShowCursor(host, out);
  term.Feed(out);
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.CursorX(), host.CursorX());
  EXPECT_EQ(term.CursorY(), 25);
  host.SetCursorVisible(false);
  out.clear();
  writer.ShowCursor(host, out);
  term.Feed(out);
  EXPECT_FALSE(term.CursorVisible());
}

// Cells under a picture go to the painter (sixel, blocks) or are left see-through (kitty); a
// picture copied again unchanged writes nothing; text written over it takes the cell back.
TEST(ScreenWriterTest, CellsUnderPicturesAreLeftToThePainter) {
  console::Bitmap bitmap;
  bitmap.width = 20;
  bitmap.height = 20;
  bitmap.rgb.assign(20 * 20 * 3, 200);
  for (PictureMode mode : {PictureMode::Sixel, PictureMode::Kitty}) {
    ConsoleHost host(90, 30);
    ScreenWriter writer(AmbiguousWidth::Narrow, mode);
    writer.SetTerminalSize(90, 30);
    std::string out;
    writer.ClearScreen(out);
    writer.Draw(host, host.TakeDamage(), out);
    host.DrawPicture(bitmap, 12, 8, 20, 20);  // cells 1-3, rows 0-1
    out.clear();
    auto cells = writer.Draw(host, host.TakeDamage(), out);
    if (mode == PictureMode::Sixel) {
      EXPECT_EQ(cells.size(), 6u);
      EXPECT_EQ(out, "");
    } else {
      EXPECT_TRUE(cells.empty());
      EXPECT_NE(out.find("49m"), std::string::npos)
          << "see-through cells on the default background";
    }
    host.DrawPicture(bitmap, 12, 8, 20, 20);
    out.clear();
    EXPECT_TRUE(writer.Draw(host, host.TakeDamage(), out).empty());
    EXPECT_EQ(out, "");
    Put(host, 2, 1, "A");
    out.clear();
    cells = writer.Draw(host, host.TakeDamage(), out);
    EXPECT_TRUE(cells.empty());
    EXPECT_NE(out.find("A"), std::string::npos);
  }
}

// The menu's clock ticking through minutes and an hour: each change costs, for each run of
// cells that changed, the shortest cursor move to it (at most 4 bytes within 9 columns, 5 beyond)
// and its characters.
TEST(ScreenWriterTest, ClockChangesCostAMoveAndTheCharacters) {
  ConsoleHost host(90, 30);
  ScreenWriter writer(AmbiguousWidth::Narrow, PictureMode::None);
  writer.SetTerminalSize(100, 32);
  TerminalModel term(100, 32, AmbiguousWidth::Narrow);
  auto showClock = [&](int seconds) {
    char clock[64];
    std::snprintf(clock, sizeof clock, "2024년 5월 17일 %d시 %d분 %d초", 9 + seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    std::string text = cp949::FromUtf8(clock);
    text.resize(31, ' ');  // padded as the menu pads it
    Put(host, 30, 3, (cp949::ToUtf8(text) + "\n").c_str(), 15);
  };
  DrawFrames(host);
  showClock(57 * 60);
  std::string out;
  writer.ClearScreen(out);
  writer.Draw(host, host.TakeDamage(), out);
  term.Feed(out);
  for (int second = 57 * 60 + 1; second <= 60 * 60 + 5; ++second) {
    std::vector<std::string> before;
    for (int x = 0; x < 100; ++x) before.push_back(term.At(x, 3));
    int at = term.CursorX();
    showClock(second);
    out.clear();
    writer.Draw(host, host.TakeDamage(), out);
    term.Feed(out);
    // The first change comes from wherever the full frame ended.
    if (second == 57 * 60 + 1) continue;
    size_t budget = 0;
    for (int x = 0; x < 100; ++x) {
      if (term.At(x, 3) == before[static_cast<size_t>(x)]) continue;
      if (x != at) budget += std::abs(x - at) < 10 ? 4 : 5;
      budget += term.At(x, 3).size();
      at = x + 1;
    }
    EXPECT_LE(out.size(), budget) << second << ": " << testing::PrintToString(out);
  }
  EXPECT_NE(term.Row(3).find("2024년 5월 17일 10시 0분 5초"), std::string::npos) << term.Row(3);
}

// A small change costs its characters and the shortest way onto them from where the last write
// left the cursor: a step back, a step down, or the unchanged cells between written again where
// that is shorter than any move. The terminal shows the console's text all the same.
TEST(ScreenWriterTest, ASmallChangeCostsItsCharactersAndTheShortestWayToThem) {
  struct Edit {
    int x, y;
    const char* text;
  };
  struct Case {
    const char* what;
    std::vector<Edit> frame, before, change;
    size_t most;  // bytes
  } cases[] = {
      {"a second: a step back and the digit",
       {{10, 3, "12:59:58"}},
       {{10, 3, "12:59:57"}},
       {{10, 3, "12:59:58"}},
       2},
      {"a minute: four bytes back, then the colons written again",
       {{10, 3, "12:59:58"}},
       {{10, 3, "12:59:59"}},
       {{10, 3, "13:00:00"}},
       4 + 7},
      {"the row below: a step down and one back",
       {{10, 3, "ab"}, {10, 4, "cd"}},
       {{10, 3, "aB"}},
       {{11, 4, "D"}},
       4 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleHost host(90, 30);
    ScreenWriter writer(AmbiguousWidth::Narrow, PictureMode::None);
    writer.SetTerminalSize(100, 32);
    TerminalModel term(100, 32, AmbiguousWidth::Narrow);
    std::string out;
    writer.ClearScreen(out);
    for (const auto* edits : {&c.frame, &c.before, &c.change}) {
      for (const Edit& edit : *edits) Put(host, edit.x, edit.y, edit.text, 15);
      writer.Draw(host, host.TakeDamage(), out);
      term.Feed(out);
      if (edits != &c.change) out.clear();
    }
    EXPECT_LE(out.size(), c.most) << testing::PrintToString(out);
    for (int y : {3, 4})
      for (int x = 0; x < 90; ++x) ASSERT_EQ(term.At(x, y), Utf8Of(host, x, y)) << x << "," << y;
  }
}

}  // namespace
