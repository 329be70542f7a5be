// The score comparison screen run through the real program: menu page, charts, advice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "compare/advice.h"
#include "compare/score_comparison_screen.h"
#include "stage/bitmap_catalogue.h"
#include "tests/support/headless_run.h"

namespace {

using testing_support::HeadlessFolder;
using testing_support::HeadlessResult;
using testing_support::PixelAt;

// The main menu's spec comparison button.
constexpr const char* kOpenComparison = "click 78 14\n";

struct Scores {
  const char* date;
  const char* toeic;
  const char* teps;
  const char* toefl;
};

// UserInfo.dat with one 37-byte line per record, oldest first, CR LF between them.
std::string UserInfo(const std::vector<Scores>& records) {
  std::string file;
  for (const Scores& s : records) {
    char line[64];
    std::snprintf(line, sizeof line, "%10s %4s %4s %4s %3s %3s %3s", s.date, "1993", "M", "BSc",
                  s.toeic, s.teps, s.toefl);
    if (!file.empty()) file += "\r\n";
    file += line;
  }
  return file;
}

// Runs the program in `folder`, which keeps the snaps until it goes.
HeadlessResult RunWith(const HeadlessFolder& folder, const std::vector<Scores>& records,
                       const std::string& script) {
  folder.WriteFile("UserInfo.dat", UserInfo(records));
  HeadlessResult result = folder.Run(script);
  EXPECT_EQ(result.status, 0) << result.errors;
  return result;
}

// Hover sounds started between the snaps `from` and `to`.
int HoverPlaysBetween(const HeadlessResult& result, const std::string& from,
                      const std::string& to) {
  return result.CountBetweenSnaps("play keymove.wav", from, to);
}

std::string At(int column, const std::string& text) { return std::string(column, ' ') + text; }

std::string Row(const std::vector<std::string>& rows, size_t y) {
  return y < rows.size() ? rows[y] : "<no row>";
}

// ---- Bars ------------------------------------------------------------------------------------

raster::Rgb BarColour() {
  if (!bitmapCatalogue.Has(132)) LoadBitmapCatalogue();
  const uint8_t* p = bitmapCatalogue[132].Pixel(0, 0);
  return {p[0], p[1], p[2]};
}

constexpr int BarLeft(int position) { return 85 + 62 * position; }

// The bar picture's rows a full-grown bar leaves on the window: everything from its top down to
// row 405, and below that only the first bands, since the copied part grows by one row a step
// while the top rises by five.
std::vector<int> GrownBarRows(int top) {
  std::vector<int> rows;
  for (int y = std::max(top, 0); y <= 405; ++y) rows.push_back(y);
  for (int y : {407, 408, 409, 412, 413, 417}) rows.push_back(y);
  return rows;
}

// Rows 76 to 421 (below the banner, above the axis) in the bar's column span: gold exactly where
// `filled` says, across the bar's whole width and nowhere beside it.
void ExpectBar(const console::Bitmap& png, int position, const std::vector<int>& filled,
               int firstRow = 76) {
  const raster::Rgb gold = BarColour();
  const int left = BarLeft(position);
  for (int y = firstRow; y <= 421; ++y) {
    const bool expected = std::find(filled.begin(), filled.end(), y) != filled.end();
    for (int x : {left, left + 15, left + 29}) {
      EXPECT_EQ(PixelAt(png, x, y) == gold, expected)
          << "position " << position << ", pixel (" << x << ", " << y << ")";
    }
    EXPECT_FALSE(PixelAt(png, left - 1, y) == gold)
        << "left of position " << position << ", row " << y;
    EXPECT_FALSE(PixelAt(png, left + 30, y) == gold)
        << "right of position " << position << ", row " << y;
  }
}

// Five records, oldest first, which is also the chart's order from left to right.
const std::vector<Scores> kFiveRecords = {
    {"2024 01 10", "990", "990", "120"}, {"2024 03 10", " 19", "  3", "  0"},
    {"2024 05 10", "  3", "abc", " 60"}, {"2024 07 10", " 16", "  0", "  1"},
    {"2024 09 10", "990", "495", "999"},
};

TEST(ScoreComparisonScreen, BarsGrowInBandsOneSoundAStep) {
  HeadlessFolder folder;
  const HeadlessResult run = RunWith(folder, kFiveRecords,
                                     std::string(kOpenComparison) +
                                         "snap menu\nline 1\nsnap toeic\nkey x\n"
                                         "line 2\nsnap teps\nkey x\nline 3\nsnap toefl\n");
  {
    SCOPED_TRACE("TOEIC");
    const console::Bitmap png = run.SnapPng("toeic");
    ExpectBar(png, 0, GrownBarRows(112));  // 990: 314 pixels, 63 steps
    ExpectBar(png, 1, {417});              // 19: 6 pixels, 2 steps
    ExpectBar(png, 2, {});                 // 3: no bar, no sound
    ExpectBar(png, 3, {});                 // 16: 5 pixels, one step that copies nothing
    ExpectBar(png, 4, GrownBarRows(112));
    EXPECT_EQ(HoverPlaysBetween(run, "menu", "toeic"), 63 + 2 + 0 + 1 + 63);
  }
  {
    SCOPED_TRACE("TEPS");
    const console::Bitmap png = run.SnapPng("teps");
    ExpectBar(png, 0, GrownBarRows(112));  // 990
    ExpectBar(png, 1, {});                 // 3
    ExpectBar(png, 2, {});                 // not a number
    ExpectBar(png, 3, {});                 // 0
    ExpectBar(png, 4, GrownBarRows(267));  // 495: 157 pixels, 32 steps
    EXPECT_EQ(HoverPlaysBetween(run, "toeic", "teps"), 63 + 32);
  }
  {
    SCOPED_TRACE("TOEFL iBT");
    const console::Bitmap png = run.SnapPng("toefl");
    ExpectBar(png, 0, GrownBarRows(112));  // 120: 315 pixels, 63 steps
    ExpectBar(png, 1, {});                 // 0
    ExpectBar(png, 2, GrownBarRows(267));  // 60: 157 pixels
    ExpectBar(png, 3, {});                 // 1: 2 pixels, one step
    // 999 is not clamped: 2622 pixels in 525 steps, the bar running off the top of the window.
    ExpectBar(png, 4, GrownBarRows(-2198), 0);
    EXPECT_EQ(HoverPlaysBetween(run, "teps", "toefl"), 63 + 32 + 1 + 525);
  }
}

TEST(ScoreComparisonScreen, ChartLabelsTheRecordsOldestFirst) {
  HeadlessFolder folder;
  const HeadlessResult run =
      RunWith(folder, kFiveRecords, std::string(kOpenComparison) + "line 1\nsnap toeic\n");
  const auto rows = run.SnapRows("toeic");
  EXPECT_EQ(Row(rows, 7), At(55, "■ 성적"));
  EXPECT_EQ(Row(rows, 9), At(57, "1 날짜 : 2024 01 10  점수 : 990"));
  EXPECT_EQ(Row(rows, 11), At(57, "2 날짜 : 2024 03 10  점수 :  19"));
  EXPECT_EQ(Row(rows, 13), At(57, "3 날짜 : 2024 05 10  점수 :   3"));
  EXPECT_EQ(Row(rows, 15), At(57, "4 날짜 : 2024 07 10  점수 :  16"));
  EXPECT_EQ(Row(rows, 17), At(57, "5 날짜 : 2024 09 10  점수 : 990"));
  EXPECT_EQ(Row(rows, 20), At(55, "■ 설명"));
  // 990 against 16 is a good rise.
  for (int line = 0; line < 4; ++line) EXPECT_EQ(Row(rows, 22 + line), At(57, kAdvice[0][line]));
}

TEST(ScoreComparisonScreen, MissingRecordsShowTheirIndexAndAnEmptyLabel) {
  HeadlessFolder folder;
  const HeadlessResult run = RunWith(
      folder,
      {{"2024 05 10", "990", "", ""}, {"2024 07 10", "495", "", ""}, {"2024 09 10", "990", "", ""}},
      std::string(kOpenComparison) + "line 1\nsnap toeic\n");
  const auto rows = run.SnapRows("toeic");
  EXPECT_EQ(Row(rows, 9), At(57, "1 날짜 :   점수 :"));
  EXPECT_EQ(Row(rows, 11), At(57, "2 날짜 :   점수 :"));
  EXPECT_EQ(Row(rows, 13), At(57, "3 날짜 : 2024 05 10  점수 : 990"));
  EXPECT_EQ(Row(rows, 15), At(57, "4 날짜 : 2024 07 10  점수 : 495"));
  EXPECT_EQ(Row(rows, 17), At(57, "5 날짜 : 2024 09 10  점수 : 990"));
  const console::Bitmap png = run.SnapPng("toeic");
  ExpectBar(png, 0, {});
  ExpectBar(png, 1, {});
  ExpectBar(png, 2, GrownBarRows(112));
  ExpectBar(png, 3, GrownBarRows(267));
  ExpectBar(png, 4, GrownBarRows(112));
}

// The advice choice itself is covered by the threshold table; these runs check which scores
// feed it.
struct AdviceRun {
  const char* what;
  std::vector<Scores> records;
  const char* chart;
  int advice;
};

TEST(ScoreComparisonScreen, AdviceComesFromTheTwoNewestScores) {
  const AdviceRun runs[] = {
      {"no record: d is 0", {}, "1", 2},
      {"one record: d is its score", {{"2024 01 10", " 40", "", ""}}, "1", 1},
      {"leading blanks parse as the number",
       {{"2024 01 10", "", "", " 50"}, {"2024 02 10", "", "", " 71"}},
       "3",
       0},
      {"records 3 to 5 do not count",
       {{"2024 01 10", "990", "", ""},
        {"2024 02 10", "  0", "", ""},
        {"2024 03 10", "990", "", ""},
        {"2024 04 10", "600", "", ""},
        {"2024 05 10", "560", "", ""}},
       "1",
       2},
      {"TEPS falls by 50", {{"2024 01 10", "", "700", ""}, {"2024 02 10", "", "650", ""}}, "2", 3},
  };
  for (const AdviceRun& r : runs) {
    SCOPED_TRACE(r.what);
    HeadlessFolder folder;
    const HeadlessResult run = RunWith(
        folder, r.records, std::string(kOpenComparison) + "line " + r.chart + "\nsnap chart\n");
    const auto rows = run.SnapRows("chart");
    for (int line = 0; line < 4; ++line)
      EXPECT_EQ(Row(rows, 22 + line), At(57, kAdvice[r.advice][line]));
  }
}

// ---- Menu page -------------------------------------------------------------------------------

TEST(ScoreComparisonScreen, OtherKeysShowTheMenuPageAgainAndOnlyFourLeaves) {
  HeadlessFolder folder;
  const HeadlessResult run =
      RunWith(folder, kFiveRecords,
              std::string(kOpenComparison) +
                  "line 5\nsnap five\nline x\nsnap letter\nline\nsnap enter\n"
                  "line 12\nsnap chart\nkey x\nsnap again\nline 4\nsnap left\n");
  const std::string menuLine = At(7, "1. 토익 비교   2. 텝스 비교   3. 토플 비교   4. 나가기");
  for (const char* page : {"five", "letter", "enter", "again"}) {
    SCOPED_TRACE(page);
    const auto rows = run.SnapRows(page);
    EXPECT_EQ(Row(rows, 25), menuLine);
    EXPECT_EQ(Row(rows, 26), At(7, "메뉴 선택 :"));
    // The table view shows the newest record on line 1.
    EXPECT_NE(Row(rows, 9).find("2024 09 10"), std::string::npos);
  }
  // "12" takes its first character: the TOEIC chart.
  EXPECT_EQ(Row(run.SnapRows("chart"), 17), At(57, "5 날짜 : 2024 09 10  점수 : 990"));
  // "4" goes back to the main menu without a chart.
  const auto left = run.SnapRows("left");
  EXPECT_EQ(left.size(), 30u);
  for (const std::string& row : left) {
    EXPECT_EQ(row.find("메뉴 선택"), std::string::npos);
    EXPECT_EQ(row.find("■ 성적"), std::string::npos);
  }
  EXPECT_EQ(HoverPlaysBetween(run, "again", "left"), 0);
}

}  // namespace
