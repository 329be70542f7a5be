// The spec screens in the real program: opened from the main menu by the mouse, driven by typed
// lines, judged by UserInfo.dat's bytes and by snapshots of the table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "tests/records/spec_scratch_folder.h"
#include "tests/support/headless_run.h"

namespace {

using spec_testing::Joined;
using spec_testing::NumberedLines;
using testing_support::HeadlessFolder;
using testing_support::HeadlessResult;
using testing_support::PixelAt;

// The main menu's spec input and spec modify buttons.
constexpr const char* kOpenInput = "click 10 5";
constexpr const char* kOpenModify = "click 10 14";

const std::vector<std::string> kNewFields = {"2024 02 29", "1999", "여자", "석사",
                                             "955",        "870",  "111"};
const std::string kNewLine = cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111");

ino_t Inode(const HeadlessFolder& folder) {
  struct stat st {};
  return stat((folder.path() / "UserInfo.dat").c_str(), &st) == 0 ? st.st_ino : 0;
}

// A script: the menu click, then each answer as a typed line.
std::string Script(const char* open, const std::vector<std::string>& answers) {
  std::string script = std::string(open) + "\n";
  for (const std::string& answer : answers)
    script += answer.empty() ? "line\n" : "line " + answer + "\n";
  return script;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> Without(std::vector<std::string> lines, int index) {
  lines.erase(lines.begin() + index);
  return lines;
}

struct FileCase {
  const char* name;
  std::optional<int> stored;  // numbered lines in UserInfo.dat; none: no file
  const char* open;
  std::vector<std::string> answers;  // the screen's leaving key follows
  std::optional<std::string>
      after;  // UserInfo.dat afterwards; none: untouched (same file, same bytes)
};

const FileCase kFileCases[] = {
    {"add to an empty folder", std::nullopt, kOpenInput, Concat({"1", "Y"}, kNewFields), kNewLine},
    {"add with 13 stored", 13, kOpenInput, Concat({"1", "y"}, kNewFields),
     Joined(NumberedLines(13)) + "\r\n" + kNewLine},
    {"add with 14 stored", 14, kOpenInput, Concat({"1", "Y"}, kNewFields),
     Joined(Without(NumberedLines(14), 0)) + "\r\n" + kNewLine},
    {"input refused at the confirmation",
     3,
     kOpenInput,
     {"1", "N", "1", "", "1", "x"},
     std::nullopt},
    {"modify the TOEIC of record 1",
     5,
     kOpenModify,
     {"1", "Y", "1", "5", "999"},
     Joined(Concat(Without(NumberedLines(5), 4),
                   {"2000 01 05 1985 " + cp949::FromUtf8("남자 학사") + " 999 605  95"}))},
    {"modify refused",
     5,
     kOpenModify,
     {"1", "n", "1", "", "1", "Y", "6", "1", "Y", "0", "5"},
     std::nullopt},
    {"delete record 2 of 5", 5, kOpenModify, {"2", "Y", "2"}, Joined(Without(NumberedLines(5), 3))},
    {"delete refused",
     5,
     kOpenModify,
     {"2", "Y", "0", "2", "Y", "6", "2", "Y", "15", "2", "Y", "x", "2", "N", "2", "", "2", "z"},
     std::nullopt},
    {"delete the only record", 1, kOpenModify, {"2", "Y", "1"}, ""},
    // "ㅛ" is the Y key in Hangul mode; "ㅜ" the N key.
    {"add answered in Hangul mode", 2, kOpenInput, Concat({"1", "ㅛ"}, kNewFields),
     Joined(NumberedLines(2)) + "\r\n" + kNewLine},
    {"modify answered in Hangul mode",
     5,
     kOpenModify,
     {"1", "ㅛ", "1", "5", "999"},
     Joined(Concat(Without(NumberedLines(5), 4),
                   {"2000 01 05 1985 " + cp949::FromUtf8("남자 학사") + " 999 605  95"}))},
    {"delete answered in Hangul mode",
     5,
     kOpenModify,
     {"2", "ㅛ", "2"},
     Joined(Without(NumberedLines(5), 3))},
    {"refused in Hangul mode", 5, kOpenModify, {"1", "ㅜ", "2", "ㅜ"}, std::nullopt},
};

TEST(SpecScreensHeadless, ScreensWriteExactlyTheseBytes) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.name);
    HeadlessFolder folder;
    if (c.stored) folder.WriteFile("UserInfo.dat", Joined(NumberedLines(*c.stored)));
    const std::string before = folder.Exists("UserInfo.dat") ? folder.ReadFile("UserInfo.dat") : "";
    const ino_t inode = Inode(folder);
    const std::string leave = c.open == kOpenInput ? "2" : "3";

    const HeadlessResult result = folder.Run(Script(c.open, Concat(c.answers, {leave})));
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.lines.back(), "exit 0");
    if (c.after) {
      ASSERT_TRUE(folder.Exists("UserInfo.dat"));
      EXPECT_EQ(folder.ReadFile("UserInfo.dat"), *c.after);
    } else {
      EXPECT_EQ(folder.Exists("UserInfo.dat"), c.stored.has_value());
      if (c.stored) {
        EXPECT_EQ(folder.ReadFile("UserInfo.dat"), before);
      }
      EXPECT_EQ(Inode(folder), inode) << "the file was written";
    }
  }
}

// A number above the count returns to the menu page right after the number; a number below 1
// only after the field key.
TEST(SpecScreensHeadless, ModifyRefusesAboveAtOnceAndBelowAfterTheFieldKey) {
  HeadlessFolder folder;
  folder.WriteFile("UserInfo.dat", Joined(NumberedLines(5)));
  const HeadlessResult result = folder.Run(
      "click 10 14\nline 1\nline Y\nline 6\nsnap above\nline 1\nline Y\nline 0\nsnap below\nline 5\nsnap key\n");
  const std::string menu = "       1. 스펙 수정   2. 스펙 삭제   3. 나가기";
  EXPECT_EQ(result.SnapRows("above").at(25), menu);
  EXPECT_EQ(result.SnapRows("below").at(13), "       어느 항목을 수정 하시겠습니까 ? (1~7) :");
  EXPECT_EQ(result.SnapRows("key").at(25), menu);
  EXPECT_EQ(folder.ReadFile("UserInfo.dat"), Joined(NumberedLines(5)));
}

// Whether any pixel of the cell at (x, y) has the colour.
bool CellHasColour(const console::Bitmap& png, int x, int y, raster::Rgb colour) {
  for (int py = y * 16; py < y * 16 + 16; ++py) {
    for (int px = x * 8; px < x * 8 + 8; ++px) {
      if (PixelAt(png, px, py) == colour) return true;
    }
  }
  return false;
}

constexpr raster::Rgb kCyan = {0, 255, 255};
constexpr raster::Rgb kGrey = {192, 192, 192};

TEST(SpecScreensHeadless, TableSnapshotsWithFourteenRecordsAndEmpty) {
  HeadlessFolder full;
  full.WriteFile("UserInfo.dat", Joined(NumberedLines(14)));
  const HeadlessResult fullRun = full.Run("click 10 5\nsnap spec_table_14\n");
  HeadlessFolder empty;
  const HeadlessResult emptyRun = empty.Run("click 10 5\nsnap spec_table_empty\n");

  const std::vector<std::string> rows = fullRun.SnapRows("spec_table_14");
  const std::vector<std::string> emptyRows = emptyRun.SnapRows("spec_table_empty");
  ASSERT_EQ(rows.size(), 30u);
  ASSERT_EQ(emptyRows.size(), 30u);
  EXPECT_EQ(rows[6], "     ┏━━┳━━━━━┳━━━┳━━━━┳━━━━┳━━━━┳━━━━┳━━━━━┓");
  EXPECT_EQ(rows[7],
            "     ┃번호┃　 날짜 　┃ 생년 ┃　성별　┃　학력　┃　토익　┃　텝스　┃ 토플-iBT ┃");
  EXPECT_EQ(rows[8], "     ┣━━╋━━━━━╋━━━╋━━━━╋━━━━╋━━━━╋━━━━╋━━━━━┫");
  EXPECT_EQ(rows[9],
            "     ┃  1 ┃2000 01 14┃ 1994 ┃  남자  ┃  학사  ┃   714  ┃   614  ┃    104   ┃");
  EXPECT_EQ(rows[22],
            "     ┃ 14 ┃2000 01 01┃ 1981 ┃  남자  ┃  학사  ┃   701  ┃   601  ┃     91   ┃");
  EXPECT_EQ(rows[23], "     ┗━━┻━━━━━┻━━━┻━━━━┻━━━━┻━━━━┻━━━━┻━━━━━┛");
  EXPECT_EQ(rows[25], "       1. 스펙 입력   2. 나가기");
  EXPECT_EQ(rows[26], "       메뉴 선택 :");
  for (int y : {6, 7, 8, 23, 25, 26}) EXPECT_EQ(emptyRows[y], rows[y]) << "row " << y;
  EXPECT_EQ(emptyRows[9],
            "     ┃  1 ┃          ┃      ┃        ┃        ┃        ┃        ┃          ┃");
  EXPECT_EQ(emptyRows[22],
            "     ┃ 14 ┃          ┃      ┃        ┃        ┃        ┃        ┃          ┃");

  // Records bright cyan over the grey frame; the banner picture above the table.
  const console::Bitmap png = fullRun.SnapPng("spec_table_14");
  const console::Bitmap emptyPng = emptyRun.SnapPng("spec_table_empty");
  EXPECT_TRUE(CellHasColour(png, 13, 9, kCyan));   // "2" of the newest date
  EXPECT_TRUE(CellHasColour(png, 79, 22, kCyan));  // last digit of the oldest TOEFL score
  EXPECT_TRUE(CellHasColour(png, 23, 9, kGrey));   // a separator
  EXPECT_TRUE(CellHasColour(png, 9, 9, kGrey));    // line number 1
  EXPECT_FALSE(CellHasColour(emptyPng, 13, 9, kCyan));
  EXPECT_TRUE(CellHasColour(emptyPng, 9, 22, kGrey));  // line number 14
  EXPECT_NE(PixelAt(png, 360, 50),
            (raster::Rgb{0, 0, 0}));  // the banner at (25, 25) is dark grey, not black
}

}  // namespace
