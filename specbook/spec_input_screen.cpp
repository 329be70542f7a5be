#include "specbook/spec_input_screen.h"

#include "records/spec_table.h"
#include "records/spec_table_file.h"
#include "specbook/placed_text.h"
#include "specbook/spec_field_entry.h"
#include "specbook/spec_load_notice.h"
#include "specbook/spec_save_notice.h"
#include "specbook/spec_table_view.h"
#include "specbook/yes_answer.h"
#include "stage/bitmap_catalogue.h"
#include "stage/console_stage.h"
#include "stage/pictures.h"

namespace {

constexpr int kBanner = 122;  // spec input banner, 670 x 50
constexpr int kBannerX = 25, kBannerY = 25;

constexpr PlacedText kMenuLine = {7, 25, "1. 스펙 입력   2. 나가기"};
constexpr PlacedText kMenuPrompt = {7, 26, "메뉴 선택 : "};
constexpr PlacedText kWarning = {
    7, 7, "★만약 스펙이 14개가 입력 되어 있을시 가장 오래된 스펙은 제거 됩니다."};
constexpr PlacedText kConfirm = {7, 8, "계속 하시겠습니까 ? (Y/N) : "};
// The seven prompts stand at column 7, every other row from 11, in field order.
constexpr int kPromptX = 7, kFirstPromptY = 11, kPromptStep = 2;

void InputPage(int nextFreeRow) {
  DropTypedInput();
  ClearConsole();
  Blit(bitmapCatalogue[kBanner], kBannerX, kBannerY);
  SetTextAttr(kAttrBrightRed);
  Print(kWarning);
  SetTextAttr(kAttrBrightGreen);
  Print(kConfirm);
  if (!ReadYesAnswer()) {
    DropTypedInput();
    return;
  }
  SetTextAttr(kAttrBrightWhite);
  DropTypedInput();
  // The file is opened only after the seventh answer: nothing in it changes while the user types.
  SpecRecord& target = specTable.rows[nextFreeRow];
  for (int i = 0; i < kSpecFieldCount; ++i) {
    AskSpecField(target, kSpecFieldPrompts[i].field, kPromptX, kFirstPromptY + i * kPromptStep);
  }
  // Stored after what the file holds by then; with 14 there, the oldest is dropped.
  ReportSpecSave(AppendSpecRecord(nextFreeRow));
  DropTypedInput();
}

}  // namespace

void SpecInputScreen() {
  bool toldUnreadable = false;
  for (;;) {
    ClearStage();
    Blit(bitmapCatalogue[kBanner], kBannerX, kBannerY);
    const int nextFreeRow = LoadSpecTable();
    ShowSpecTable(nextFreeRow);
    ReportSpecLoad(&toldUnreadable);
    Print(kMenuLine);
    Print(kMenuPrompt);
    SetCursorVisible(true);
    const int choice = ReadKeyChar();
    if (choice == '1') {
      InputPage(nextFreeRow);
    } else if (choice == '2') {
      SetCursorVisible(false);
      DropTypedInput();
      return;
    } else {
      DropTypedInput();
    }
  }
}
