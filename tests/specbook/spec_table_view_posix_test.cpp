// The numbered table as every spec screen draws it.
#include <gtest/gtest.h>

#include <string>

#include "records/spec_table.h"
#include "records/spec_table_file.h"
#include "specbook/spec_table_view.h"
#include "stage/console_stage.h"
#include "tests/specbook/spec_screen_fixture.h"

namespace {

using spec_testing::Joined;
using spec_testing::NumberedLines;

using SpecTableView = spec_testing::SpecScreenTest;

const char* const kTop = "     ┏━━┳━━━━━┳━━━┳━━━━┳━━━━┳━━━━┳━━━━┳━━━━━┓";
const char* const kHeader =
    "     ┃번호┃　 날짜 　┃ 생년 ┃　성별　┃　학력　┃　토익　┃　텝스　┃ 토플-iBT ┃";
const char* const kRule = "     ┣━━╋━━━━━╋━━━╋━━━━╋━━━━╋━━━━╋━━━━╋━━━━━┫";
const char* const kBottom = "     ┗━━┻━━━━━┻━━━┻━━━━┻━━━━┻━━━━┻━━━━┻━━━━━┛";

// A numbered line without a record: its number and its separators only.
std::string EmptyLine(int n) {
  // Twelve bytes hold the longest 32-bit number, "-2147483648", with its end mark. The width of
  // three right-aligns, so 1 and 14 both leave the next separator in the same column.
  char number[12];
  std::snprintf(number, sizeof number, "%3d", n);
  return std::string("     ┃") + number +
         " ┃          ┃      ┃        ┃        ┃        ┃        ┃          ┃";
}

TEST_F(SpecTableView, EmptyTableIsTheFrameWithFourteenNumberedLines) {
  ShowSpecTable(LoadSpecTable());
  EXPECT_EQ(Row(6), kTop);
  EXPECT_EQ(Row(7), kHeader);
  EXPECT_EQ(Row(8), kRule);
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(TableLine(n), EmptyLine(n));
  EXPECT_EQ(Row(23), kBottom);
  EXPECT_EQ(Row(24), "");
  // The records are drawn in another colour, so the drawing has to end with grey set again, or
  // whatever is printed next would take the records' colour.
  EXPECT_EQ(host_.Attribute(), kAttrGrey);
}

TEST_F(SpecTableView, RecordsStandRightAlignedInsideTheirColumnsNewestFirst) {
  // Fields are found by column, so a short or absent value is kept as blanks. The second line pads
  // the one-syllable 여 to four bytes and has six blanks between 800 and 99: a separator, three for
  // the absent score, another separator and one that pads 99.
  WriteFile(
      cp949::FromUtf8("1993 01 30 1993 남자 학사 990 990 120\r\n"
                      "2020 05 05 1994   여 석사 800      99"));
  ShowSpecTable(LoadSpecTable());
  EXPECT_EQ(TableLine(1),
            "     ┃  1 ┃2020 05 05┃ 1994 ┃    여  ┃  석사  ┃   800  ┃        ┃     99   ┃");
  EXPECT_EQ(TableLine(2),
            "     ┃  2 ┃1993 01 30┃ 1993 ┃  남자  ┃  학사  ┃   990  ┃   990  ┃    120   ┃");
  EXPECT_EQ(TableLine(3), EmptyLine(3));

  // Records bright cyan, frame and numbers grey; columns 80 to 82 and 10 are never written.
  EXPECT_EQ(host_.CellAt(13, 9).attr, kAttrBrightCyan);
  // Row 10 is used because its score 120 fills columns 77 to 79; on row 9 the score 99 starts only
  // at 78.
  EXPECT_EQ(host_.CellAt(77, 10).attr, kAttrBrightCyan);
  EXPECT_EQ(host_.CellAt(23, 9).attr, kAttrGrey);
  EXPECT_EQ(host_.CellAt(9, 9).attr, kAttrGrey);
  EXPECT_EQ(host_.CellAt(5, 6).attr, kAttrGrey);
  for (int x : {10, 80, 81, 82})
    EXPECT_EQ(host_.CellAt(x, 9).attr, kAttrGrey) << x;  // untouched blanks
}

TEST_F(SpecTableView, FourteenRecordsFillEveryLineWithTheFilesFirstLineLast) {
  const std::vector<std::string> lines = NumberedLines(14);
  WriteFile(Joined(lines));
  ShowSpecTable(LoadSpecTable());
  for (int n = 1; n <= 14; ++n) {
    // The table runs against the file: n = 1 gives i = 14, so 2000 01 14, 1994, 714, 614 and 104,
    // while n = 14 gives the file's first line.
    const int i = 15 - n;  // file line
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "     ┃%3d ┃2000 01 %02d┃ %4d ┃  남자  ┃  학사  ┃   %3d  ┃   %3d  ┃    %3d   ┃",
                  n, i, 1980 + i, 700 + i, 600 + i, 90 + i);
    EXPECT_EQ(TableLine(n), expected);
  }
}

}  // namespace
