#pragma once
#include <array>

// The main menu's buttons: one table for drawing them and for telling which a click hit.

// The nine picture buttons of the main menu: where each is drawn and which character cells answer
// for it. One table serves both drawing and hit-testing, so the two never disagree.
struct MenuButton {
  int bitmapId;
  int pixelX;  // top-left corner of the picture
  int pixelY;
  int firstColumn;  // zone of cells, bounds inclusive
  int lastColumn;
  int firstRow;
  int lastRow;
  int choice;           // what a left click returns; kExitChoice for the exit button
  int helpTextSlot;     // the help text shown while the pointer rests on it
  const char* caption;  // the name its picture shows (UTF-8)
};

// The exit button returns nothing: a left click on it ends the program.
constexpr int kExitChoice = 0;

// In hit-test order. The zones do not overlap.
inline constexpr std::array<MenuButton, 9> kMenuButtons = {{
    {105, 25, 25, 2, 18, 1, 9, 1, 0, "스펙입력"},             // spec input
    {112, 25, 178, 2, 18, 11, 18, 2, 1, "스펙수정"},          // spec modify
    {116, 25, 331, 2, 18, 20, 28, 3, 2, "영어단어"},          // English words
    {117, 167, 331, 21, 36, 20, 28, 4, 3, "토익문제"},        // TOEIC questions
    {115, 567, 25, 71, 86, 1, 9, 5, 4, "회사검색"},           // company search
    {111, 567, 178, 71, 86, 11, 18, 6, 5, "스펙비교"},        // spec comparison
    {113, 567, 331, 71, 86, 20, 28, 7, 6, "업데이트"},        // update
    {109, 425, 331, 53, 68, 20, 28, 8, 7, "설정"},            // settings
    {114, 310, 345, 39, 50, 21, 27, kExitChoice, 8, "종료"},  // exit
}};

// The order in which the pictures are drawn, as indexes into kMenuButtons.
inline constexpr std::array<int, 9> kMenuDrawingOrder = {0, 1, 2, 4, 5, 6, 3, 7, 8};

// The first button whose zone holds cell (x, y); nullptr when the cell is outside every zone.
const MenuButton* HitMenuButton(int x, int y);
