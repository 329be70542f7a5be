#include "menu/main_menu_screen.h"

#include <cstdio>
#include <vector>

#include "menu/help_texts.h"
#include "menu/menu_buttons.h"
#include "menu/menu_frame.h"
#include "stage/bitmap_catalogue.h"
#include "stage/console_stage.h"
#include "stage/pictures.h"
#include "stage/sound_effects.h"

namespace {

constexpr int kClockColumn = 30;
constexpr int kClockRow = 3;
// The longest clock, "9999년 12월 31일 23시 59분 59초", takes 31 columns. A shorter one is padded
// with blanks to that width, so nothing of a longer earlier time stays on the row.
constexpr int kClockWidth = 31;

void ShowClock() {
  std::tm now = LocalNow();
  char clock[64];
  std::snprintf(clock, sizeof clock, ToCp949("%d년 %d월 %d일 %d시 %d분 %d초"), now.tm_year + 1900,
                now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
  SetTextAttr(kAttrBrightWhite);
  MoveToCell(kClockColumn, kClockRow);
  PrintText("%-*s\n", kClockWidth, clock);
}

void DrawMenuPictures() {
  for (int index : kMenuDrawingOrder) {
    const MenuButton& button = kMenuButtons[index];
    Blit(bitmapCatalogue[button.bitmapId], button.pixelX, button.pixelY);
  }
}

// The button under the pointer of the record just read; nullptr for a record that is not a
// mouse record or whose cell is outside every zone.
const MenuButton* PointedButton() {
  if (inputRecord.kind != console::InputRecord::Kind::Mouse) return nullptr;
  return HitMenuButton(inputRecord.x, inputRecord.y);
}

// The buttons as the page offers them besides the pointer, each pointed at in its zone's middle.
void OfferMenuButtons() {
  std::vector<ScreenButton> buttons;
  for (const MenuButton& b : kMenuButtons) {
    buttons.push_back({b.caption, CellPos{static_cast<int16_t>((b.firstColumn + b.lastColumn) / 2),
                                          static_cast<int16_t>((b.firstRow + b.lastRow) / 2)}});
  }
  OfferButtons(buttons);
}

[[noreturn]] void LeaveProgram() {
  CloseHelpTexts();
  // UserInfo.dat is opened and closed inside each of its operations, so none is open here.
  EndProgram(1);
}

}  // namespace

int MainMenuScreen() {
  bool textShown = false;
  ResetHelpText();
  ResizeConsole(90, 30);
  RepaintConsole();
  LoadHelpTexts();
  DrawMenuFrame();
  EnableMouseInput();
  OfferMenuButtons();

  for (;;) {
    ShowClock();
    DrawMenuPictures();
    ReadInputRecord();
    SetTextAttr(kAttrBrightCyan);
    const MenuButton* button = PointedButton();
    bool leftDown = (inputRecord.buttons & console::InputRecord::kLeftButton) != 0;

    if (button == nullptr) {
      ResetHelpText();
      if (textShown) DrawMenuFrame();
      textShown = false;
    } else if (leftDown) {
      if (button->choice == kExitChoice) LeaveProgram();
      CloseHelpTexts();
      return button->choice;
    } else if (!textShown) {
      PlaySfx(kSoundHover);
      ShowHelpText(button->helpTextSlot);
      textShown = true;
    }
  }
}
