#include "specbook/spec_modify_delete_screen.h"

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

constexpr int kMenuBanner = 121;  // spec modify banner, 670 x 50
constexpr int kPageBanner = 122;  // the modify and delete pages show the spec input banner
constexpr int kBannerX = 25, kBannerY = 25;

constexpr PlacedText kMenuLine = {7, 25, "1. 스펙 수정   2. 스펙 삭제   3. 나가기"};
constexpr PlacedText kMenuPrompt = {7, 26, "메뉴 선택 : "};
constexpr PlacedText kConfirm = {7, 8, "계속 하시겠습니까 ? (Y/N) : "};

constexpr PlacedText kModifyChosen = {7, 7, "★스펙 수정을 선택하셨습니다."};
constexpr PlacedText kModifyNumber = {7, 10, "몇 번의 스펙을 수정 하시겠습니까 ? (1~14) : "};
constexpr PlacedText kFieldList = {
    7, 12, "1. 날짜, 2. 생년, 3. 성별, 4. 학력, 5. TOEIC, 6. TEPS, 7. TOFLE iBT"};
constexpr PlacedText kFieldPrompt = {7, 13, "어느 항목을 수정 하시겠습니까 ? (1~7) : "};
constexpr int kFieldAnswerX = 7, kFieldAnswerY = 15;

constexpr PlacedText kDeleteChosen = {7, 7, "★스펙 삭제을 선택하셨습니다."};
constexpr PlacedText kDeleteNumber = {7, 10, "몇 번의 스펙을 삭제 하시겠습니까 ? (1~14) : "};

// The opening of both pages: the input banner on a plain "cls", what was chosen, and the
// confirmation. True when the user answers yes.
bool ConfirmPage(const PlacedText& chosen) {
  DropTypedInput();
  ClearConsole();
  Blit(bitmapCatalogue[kPageBanner], kBannerX, kBannerY);
  SetTextAttr(kAttrBrightRed);
  Print(chosen);
  SetTextAttr(kAttrBrightGreen);
  Print(kConfirm);
  return ReadYesAnswer();
}

// The field chosen by key "1" to "7", in field order; nothing for any other key.
const SpecFieldPrompt* FieldOfKey(int key) {
  if (key < '1' || key > '7') return nullptr;
  return &kSpecFieldPrompts[key - '1'];
}

// A number above the count is refused right after the number; one below 1 only after the field
// key, once the field list has been shown.
void ModifyPage(int nextFreeRow) {
  if (!ConfirmPage(kModifyChosen)) {
    DropTypedInput();
    return;
  }
  DropTypedInput();
  SetTextAttr(kAttrBrightWhite);
  Print(kModifyNumber);
  const int number = ReadNumber();
  DropTypedInput();
  if (number > SpecRecordCount(nextFreeRow)) return;

  SetTextAttr(kAttrBrightWhite);
  Print(kFieldList);
  SetTextAttr(kAttrBrightWhite);
  Print(kFieldPrompt);
  const int key = ReadKeyChar();
  if (number < 1) {
    DropTypedInput();
    return;
  }
  SetTextAttr(kAttrBrightWhite);
  const int row = SpecRecordRow(nextFreeRow, number);
  if (const SpecFieldPrompt* chosen = FieldOfKey(key)) {
    const SpecRecord seen = specTable.rows[row];
    DropTypedInput();
    AskSpecField(specTable.rows[row], chosen->field, kFieldAnswerX, kFieldAnswerY);
    ReportSpecSave(ModifySpecRecord(row, seen));
  } else {
    // Written even when no field was chosen: the same records, byte for byte.
    ReportSpecSave(RewriteSpecFile());
  }
  DropTypedInput();
}

void DeletePage(int nextFreeRow) {
  if (ConfirmPage(kDeleteChosen)) {
    DropTypedInput();
    SetTextAttr(kAttrBrightWhite);
    Print(kDeleteNumber);
    const int number = ReadNumber();
    DropTypedInput();
    if (number >= 1 && number <= SpecRecordCount(nextFreeRow)) {
      // The record goes from the file as it stands by now; the newer ones keep their order.
      ReportSpecSave(DeleteSpecRecord(SpecRecordRow(nextFreeRow, number)));
    }
  }
  SetCursorVisible(false);
  DropTypedInput();
}

}  // namespace

void SpecModifyDeleteScreen() {
  bool toldUnreadable = false;
  for (;;) {
    ClearStage();
    Blit(bitmapCatalogue[kMenuBanner], kBannerX, kBannerY);
    const int nextFreeRow = LoadSpecTable();
    ShowSpecTable(nextFreeRow);
    ReportSpecLoad(&toldUnreadable);
    Print(kMenuLine);
    Print(kMenuPrompt);
    SetCursorVisible(true);
    const int choice = ReadKeyChar();
    if (choice == '1') {
      ModifyPage(nextFreeRow);
    } else if (choice == '2') {
      DeletePage(nextFreeRow);
    } else if (choice == '3') {
      SetCursorVisible(false);
      DropTypedInput();
      return;
    } else {
      DropTypedInput();
    }
  }
}
