/*
 * Draws the menu's description box by overprinting, border rows first and texts after, because the
 * blank-filled side rows would erase any text already inside.
 */
#include "menu/menu_frame.h"

#include "stage/console_stage.h"

namespace {

// The box spans columns 20 to 69 and rows 1 to 19; its side lines blank the inside.
constexpr int kBoxColumn = 20;
constexpr int kBoxTopRow = 1;
constexpr int kBoxBottomRow = 19;

void PrintAt(int x, int y, const char* utf8) {
  MoveToCell(x, y);
  // The text goes in as an argument, so a percent sign in it prints as itself.
  PrintText("%s", ToCp949(utf8));
}

}  // namespace

void DrawMenuFrame() {
  SetTextAttr(kAttrGrey);
  PrintAt(kBoxColumn, kBoxTopRow, "┏━━━━━━━━━━━━━━━━━━━━━━━┓");
  for (int row = kBoxTopRow + 1; row < kBoxBottomRow; ++row) {
    PrintAt(kBoxColumn, row, "┃　　　　　　　　　　　　　　　　　　　　　　　┃");
  }
  PrintAt(kBoxColumn, kBoxBottomRow, "┗━━━━━━━━━━━━━━━━━━━━━━━┛");

  SetTextAttr(kAttrBrightGreen);
  PrintAt(29, 5, "Tarvelin v1.0");
  SetTextAttr(kAttrBrightWhite);
  PrintAt(42, 7, "<설명>");
  SetTextAttr(kAttrBrightCyan);
  // Help texts also start on row 9, so showing one prints over this hint until the frame is drawn
  // again.
  PrintAt(28, 9, "각 버튼 위에 마우스를 올려 보세요");
}
