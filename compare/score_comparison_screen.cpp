#include "compare/score_comparison_screen.h"

#include <algorithm>

#include "compare/advice.h"
#include "compare/chart_profile.h"
#include "compare/score_bars.h"
#include "records/spec_table.h"
#include "records/spec_table_file.h"
#include "specbook/spec_load_notice.h"
#include "specbook/spec_table_view.h"
#include "stage/bitmap_catalogue.h"
#include "stage/console_stage.h"
#include "stage/pictures.h"
#include "stage/sound_effects.h"

namespace {

// Menu page.
constexpr int kMenuBannerId = 120;
constexpr int kBannerX = 25, kBannerY = 25;
constexpr CellPos kMenuLineCell = {7, 25};
constexpr CellPos kPromptCell = {7, 26};

// Chart page. Position i (0 to 4, left to right) shows record number 5 - i: oldest first.
constexpr int kPositions = 5;
constexpr int kAxesX = 5, kAxesY = 90;
constexpr int kBarId = 132;
constexpr int kBarWidth = 30;
constexpr int kBarStepPauseMs = 10;
constexpr CellPos kScoresHeadingCell = {55, 7};
constexpr CellPos kCommentHeadingCell = {55, 20};
constexpr int kIndexColumn = 57;
constexpr int kLabelColumn = 59;
constexpr int kAdviceColumn = 57;
constexpr int kAdviceFirstRow = 22;

constexpr int BarLeft(int position) { return 85 + 62 * position; }
constexpr int LabelRow(int position) { return 9 + 2 * position; }
constexpr int RecordNumberAt(int position) { return kPositions - position; }

const ChartProfile* ProfileFor(int key) {
  for (const ChartProfile& profile : kChartProfiles) {
    if (profile.key == key) return &profile;
  }
  return nullptr;
}

// A record number with no record reads as an empty record; no free row is ever read.
const char* FieldOf(int nextFreeRow, int number, SpecField field) {
  if (number > SpecRecordCount(nextFreeRow)) return "";
  return specTable.rows[SpecRecordRow(nextFreeRow, number)][field];
}

// The bar's top rises 5 pixels a step while the copied part of the bar picture grows by one
// row, so the bar fills in bands; the first step copies nothing. Each step plays the hover sound.
void GrowBar(int x, int height) {
  const console::Bitmap& bar = bitmapCatalogue[kBarId];
  const int steps = BarSteps(height);
  for (int k = 0; k < steps; ++k) {
    // Never more rows than the picture has (only TOEFL iBT scores of 603 and above get there).
    BlitPart(bar, x, kBarBaseRow - kBarRisePerStep * k, kBarWidth, std::min(k, bar.height));
    PlaySfx(kSoundHover);
    Pause(kBarStepPauseMs);
  }
}

void ShowPosition(const ChartProfile& profile, int nextFreeRow, int position) {
  const int number = RecordNumberAt(position);
  const char* date = FieldOf(nextFreeRow, number, SpecField::date);
  const char* score = FieldOf(nextFreeRow, number, profile.scoreField);
  const int height = BarHeight(score, profile.scaleFactor);

  SetTextAttr(kAttrBrightGreen);
  MoveToCell(kIndexColumn, LabelRow(position));
  PrintText("%d", position + 1);
  SetTextAttr(kAttrBrightWhite);
  MoveToCell(kLabelColumn, LabelRow(position));
  PrintText(ToCp949("날짜 : %s  점수 : %.3s"), date, score);
  GrowBar(BarLeft(position), height);
}

// Chosen by the newest score against the one before it; a missing record counts as 0.
void ShowAdvice(const ChartProfile& profile, int nextFreeRow) {
  const int difference = ParseWholeScore(FieldOf(nextFreeRow, 1, profile.scoreField)) -
                         ParseWholeScore(FieldOf(nextFreeRow, 2, profile.scoreField));
  const AdviceLines& lines =
      kAdvice[AdviceIndex(difference, profile.upperThreshold, profile.lowerThreshold)];
  SetTextAttr(kAttrBrightWhite);
  for (int line = 0; line < 4; ++line) {
    MoveToCell(kAdviceColumn, kAdviceFirstRow + line);
    PrintText("%s", ToCp949(lines[line]));
  }
}

// Stays until a key is pressed.
void ChartPage(const ChartProfile& profile, int nextFreeRow) {
  DropTypedInput();
  ClearConsole();
  Blit(bitmapCatalogue[profile.bannerId], kBannerX, kBannerY);
  Blit(bitmapCatalogue[profile.axesId], kAxesX, kAxesY);
  SetTextAttr(kAttrBrightGreen);
  MoveToCell(kScoresHeadingCell);
  PrintText("%s", ToCp949("■ 성적"));
  SetTextAttr(kAttrBrightGreen);
  MoveToCell(kCommentHeadingCell);
  PrintText("%s", ToCp949("■ 설명"));
  for (int position = 0; position < kPositions; ++position)
    ShowPosition(profile, nextFreeRow, position);
  ShowAdvice(profile, nextFreeRow);
  ReadKeyNoEcho();
}

// Returns `nextFreeRow` of the records it loaded. The table view leaves the attribute grey,
// and the menu lines come out in it.
int ShowMenuPage() {
  ClearStage();
  Blit(bitmapCatalogue[kMenuBannerId], kBannerX, kBannerY);
  const int nextFreeRow = LoadSpecTable();
  ShowSpecTable(nextFreeRow);
  MoveToCell(kMenuLineCell);
  PrintText("%s", ToCp949("1. 토익 비교   2. 텝스 비교   3. 토플 비교   4. 나가기"));
  MoveToCell(kPromptCell);
  PrintText("%s", ToCp949("메뉴 선택 : "));
  return nextFreeRow;
}

// The first character of the typed line; the cursor shows only while the user types.
int ReadMenuKey() {
  SetCursorVisible(true);
  const int key = ReadKeyChar();
  SetCursorVisible(false);
  return key;
}

}  // namespace

void ScoreComparisonScreen() {
  bool toldUnreadable = false;
  for (;;) {
    const int nextFreeRow = ShowMenuPage();
    ReportSpecLoad(&toldUnreadable);
    const int key = ReadMenuKey();
    if (key == '4') {
      DropTypedInput();
      return;
    }
    if (const ChartProfile* profile = ProfileFor(key)) {
      ChartPage(*profile, nextFreeRow);
    } else {
      DropTypedInput();
    }
  }
}
